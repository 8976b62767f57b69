#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

/// A 2x2 image: red, green / blue, white, as PNG or JPEG bytes.
std::vector<uint8_t> QuadImage(bool jpeg) {
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::vector<uint8_t> out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (jpeg)
        stbi_write_jpg_to_func(append, &out, 2, 2, 3, rgb, 100);
    else
        stbi_write_png_to_func(append, &out, 2, 2, 3, rgb, 6);
    return out;
}

struct TextureFileCase {
    const char* name;
    bool jpeg;
    int tolerance;  // JPEG's colours come back near, not exact
};

class TextureFileTest : public ::testing::TestWithParam<TextureFileCase> {
  protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    fs::path dir = fs::temp_directory_path() / ("dalgona_texture_" + std::to_string(::getpid()));
};

// A loaded image is known by its size at once and its pixels arrive when taken in: the same pixels
// a decode on the spot gives.
TEST_P(TextureFileTest, SizeAtOnceAndThePixelsWhenFinished) {
    const TextureFileCase& c = GetParam();
    const std::vector<uint8_t> bytes = QuadImage(c.jpeg);
    std::string error;
    auto t = eng::Texture::LoadAsset(Write(c.name, bytes), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 2);
    t->Finish();
    EXPECT_FALSE(t->Decoding());
    eng::Texture direct;
    ASSERT_TRUE(direct.LoadImage(bytes.data(), bytes.size()));
    ASSERT_EQ(t->pixels.size(), direct.pixels.size());
    for (size_t i = 0; i < t->pixels.size(); ++i) EXPECT_EQ(t->pixels[i], direct.pixels[i]) << i;
    const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(t->pixels[size_t(p * 4 + k)], expected[p][k], c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureFileTest,
                         ::testing::Values(TextureFileCase{"Png", false, 0},
                                           TextureFileCase{"Jpeg", true, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// Decodes queue up on a few workers: many at once each end with their own image, and a texture
// dropped while its decode waits or runs takes nothing down with it.
TEST(TextureDecodes, ManyAtOnceEachGetTheirOwnImageAndDroppedOnesAreHarmless) {
    std::vector<std::shared_ptr<eng::Texture>> textures;
    for (int k = 0; k < 40; ++k) {
        // k+1 pixels wide, its first pixel's red channel naming it.
        std::vector<uint8_t> rgb(size_t(k + 1) * 3, 0);
        rgb[0] = uint8_t(k * 6);
        std::vector<uint8_t> png;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                auto* bytes = static_cast<std::vector<uint8_t>*>(context);
                bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            },
            &png, k + 1, 1, 3, rgb.data(), (k + 1) * 3);
        auto t = std::make_shared<eng::Texture>();
        ASSERT_TRUE(t->BeginLoadImage(std::move(png)));
        textures.push_back(k % 3 == 1 ? nullptr : t);  // every third one is dropped at once
    }
    for (size_t k = 0; k < textures.size(); ++k) {
        if (!textures[k]) continue;
        textures[k]->Finish();
        ASSERT_EQ(textures[k]->width, int(k) + 1) << k;
        ASSERT_EQ(textures[k]->pixels.size(), (k + 1) * 4) << k;
        EXPECT_EQ(textures[k]->pixels[0], uint8_t(k * 6)) << k;
    }
}

class TextureBadFileTest : public TextureFileTest {};

// Bytes that are no image fail the load naming the file; an image whose header reads but whose body
// is cut short loads with its size and ends up empty once finished, which draws as the fallback,
// instead of keeping a size its pixels do not fill.
TEST_F(TextureBadFileTest, NoImageFailsAndACutBodyEndsEmpty) {
    eng::Log::SetStderrEnabled(false);
    std::string error;
    const std::string text = Write("text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    EXPECT_EQ(eng::Texture::LoadAsset(text, error), nullptr);
    EXPECT_NE(error.find(text), std::string::npos) << error;
    std::vector<uint8_t> cut = QuadImage(false);
    cut.resize(cut.size() / 2);
    error.clear();
    auto t = eng::Texture::LoadAsset(Write("cut.png", cut), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width, 2);
    t->Finish();
    EXPECT_EQ(t->width, 0);
    EXPECT_EQ(t->height, 0);
    EXPECT_TRUE(t->pixels.empty());
    eng::Log::SetStderrEnabled(true);
}

}  // namespace
