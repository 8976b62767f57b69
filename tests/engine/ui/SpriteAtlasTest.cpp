/*
 * Loads a two-sprite atlas through Assets and checks both ways to reach a sprite: GetSprite on the
 * loaded SpriteAtlas, and an asset path, where "#red" after the JSON file picks one sprite and a
 * bare image path gives the whole picture. Failed loads share one parameterised test that takes a
 * path and the text its error must contain. Every test holds a ContentRootScope while it loads.
 */
#include <gtest/gtest.h>

#include "engine/Asset.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

TEST(SpriteAtlasLookup, NamedSpritesShareTheAtlasTexture) {
    const testsupport::ContentRootScope content(testsupport::DataPath(""));
    std::string error;
    auto atlas = Assets::Load<SpriteAtlas>(testsupport::DataPath("ui/atlas.json"), &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->spriteCount(), 2);
    auto blue = atlas->GetSprite("blue");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->rect, glm::vec4(32, 0, 32, 32));
    EXPECT_EQ(blue->border, glm::vec4(8, 8, 8, 8));
    EXPECT_EQ(blue->pivot, glm::vec2(0, 1));
    EXPECT_EQ(blue->texture, atlas->texture);
    // The rect divided by the 64x32 image: x 32 / 64 gives 0.5, and the right edge (32 + 32) / 64
    // gives 1. The height of 32 fills the image, so v runs from 0 to 1.
    EXPECT_EQ(blue->uvMin(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(blue->uvMax(), glm::vec2(1.0f, 1.0f));
    // The sprite's pixels are the atlas's right half (blue).
    atlas->texture->Finish();
    // Byte offset of the sprite's first pixel, at four bytes a pixel: (0 * 64 + 32) * 4 = 128.
    // Adding 2 reaches its blue channel.
    const size_t px = (size_t(blue->rect.y) * size_t(atlas->texture->width) + size_t(blue->rect.x)) * 4;
    EXPECT_EQ(atlas->texture->pixels[px + 2], 255);
    EXPECT_FALSE(atlas->GetSprite("green"));
    std::vector<std::shared_ptr<Sprite>> all;
    EXPECT_EQ(atlas->GetSprites(all), 2);
    ASSERT_EQ(all.size(), 2u);
    // The order is part of the check: red comes before blue.
    EXPECT_EQ(all[0]->name, "red");
    EXPECT_EQ(all[1]->name, "blue");
}

TEST(SpriteAtlasLookup, SpriteAssetPaths) {
    const testsupport::ContentRootScope content(testsupport::DataPath(""));
    std::string error;
    auto named = Assets::Load<Sprite>(testsupport::DataPath("ui/atlas.json") + "#red", &error);
    ASSERT_TRUE(named) << error;
    EXPECT_EQ(named->name, "red");
    EXPECT_EQ(named->rect, glm::vec4(0, 0, 32, 32));
    auto whole = Assets::Load<Sprite>(testsupport::DataPath("ui/atlas.png"), &error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->name, "atlas");
    EXPECT_EQ(whole->rect, glm::vec4(0, 0, 64, 32));
}

struct BadAtlasCase {
    // Becomes the test's name suffix, so it must be unique among the cases and hold no spaces or
    // punctuation.
    const char* name;
    std::string path;
    const char* expectedError;
};

class BadAtlasTest : public ::testing::TestWithParam<BadAtlasCase> {};

TEST_P(BadAtlasTest, GivesAClearError) {
    const testsupport::ContentRootScope content(testsupport::DataPath(""));
    std::string error;
    auto sprite = Assets::Load<Sprite>(GetParam().path, &error);
    EXPECT_FALSE(sprite);
    // Looks for a fragment, so the message may carry more around it, such as the path.
    EXPECT_NE(error.find(GetParam().expectedError), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadAtlasTest,
    ::testing::Values(BadAtlasCase{"MissingFile", testsupport::DataPath("ui/none.json#a"), "cannot be read"},
                      BadAtlasCase{"BrokenJson", testsupport::DataPath("ui/atlas_broken.json#a"),
                                   "not valid JSON"},
                      BadAtlasCase{"TextureOutsideItsFolder", testsupport::DataPath("ui/atlas_escape.json#a"),
                                   "must be a path inside the atlas's folder"},
                      BadAtlasCase{"RectOutsideTheImage", testsupport::DataPath("ui/atlas_badrect.json#huge"),
                                   "sprites[0]: rect lies outside the 64x32 image"},
                      BadAtlasCase{"UnknownName", testsupport::DataPath("ui/atlas.json#green"),
                                   "no sprite named \"green\""},
                      BadAtlasCase{"MissingImage", testsupport::DataPath("ui/none.png"), "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
