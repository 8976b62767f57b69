/*
 * Tests the rating offer as a plain rule on four values, the last being the least number of wins,
 * without a scene or a store.
 */
#include <gtest/gtest.h>

#include "game/flow/RateAppOffer.h"

namespace {

struct OfferCase {
    bool rated, offeredToday;
    int wins;
    bool offer;
};

class RateAppOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(RateAppOfferTest, OffersFromTheThirdWinOnceADayUntilRated) {
    const OfferCase& c = GetParam();
    EXPECT_EQ(game::RateAppOffer::ShouldOffer(c.rated, c.offeredToday, c.wins, 3), c.offer);
}

// Two wins are refused while 3 and 9 are accepted, which fixes the bound. The remaining cases have
// enough wins, so their refusal comes from the flags alone.
INSTANTIATE_TEST_SUITE_P(Rules, RateAppOfferTest,
                         ::testing::Values(OfferCase{false, false, 2, false},
                                           OfferCase{false, false, 3, true}, OfferCase{false, false, 9, true},
                                           OfferCase{false, true, 4, false}, OfferCase{true, false, 4, false},
                                           OfferCase{true, true, 3, false}));

}  // namespace
