#include <gtest/gtest.h>

#include "engine/render/Texture.h"

namespace {

using eng::TexelRect;

bool SameRect(const TexelRect& a, const TexelRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// What a renderer holding some version has to refresh after a run of marks.
TEST(TextureChanges, ARendererRefreshesTheUnionOfTheMarksSinceTheVersionItHolds) {
    eng::Texture t;
    t.Resize(64, 64);
    const uint32_t beforeRun = t.version - 1, start = t.version;
    t.MarkChanged({0, 0, 4, 4});
    const uint32_t afterFirst = t.version;
    t.MarkChanged({10, 20, 14, 30});
    t.MarkChanged({40, 2, 50, 6});
    t.MarkChanged({});  // nothing written: no new version
    struct Case {
        const char* name;
        uint32_t held;
        bool known;
        TexelRect changed;
    };
    const Case cases[] = {
        {"from the run's start", start, true, {0, 0, 50, 30}},
        {"after the first mark", afterFirst, true, {10, 2, 50, 30}},
        {"up to date", t.version, true, {}},
        {"from before the resize", beforeRun, false, {}},
    };
    for (const Case& c : cases) {
        TexelRect got;
        EXPECT_EQ(t.ChangedSince(c.held, got), c.known) << c.name;
        if (c.known) EXPECT_TRUE(SameRect(got, c.changed)) << c.name;
    }

    // A version moved by hand ends what is known; the next mark starts a new run.
    const uint32_t handMoved = ++t.version;
    TexelRect got;
    EXPECT_FALSE(t.ChangedSince(afterFirst, got));
    t.MarkChanged({5, 5, 6, 6});
    EXPECT_FALSE(t.ChangedSince(afterFirst, got));
    ASSERT_TRUE(t.ChangedSince(handMoved, got));
    EXPECT_TRUE(SameRect(got, {5, 5, 6, 6}));
}

TEST(TextureChanges, ARendererFarBehindRefreshesTheWholeRunsUnion) {
    eng::Texture t;
    t.Resize(256, 256);
    const uint32_t start = t.version;
    for (int i = 0; i < 100; ++i) t.MarkChanged({i, 2 * i, i + 1, 2 * i + 1});
    TexelRect got;
    ASSERT_TRUE(t.ChangedSince(start + 1, got));
    EXPECT_TRUE(SameRect(got, {0, 0, 100, 199}));
    // Two marks behind: those two alone.
    ASSERT_TRUE(t.ChangedSince(t.version - 2, got));
    EXPECT_TRUE(SameRect(got, {98, 196, 100, 199}));
}

}  // namespace
