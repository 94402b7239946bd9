#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Insets.h"
#include "platform/render/RectF.h"
#include "platform/render/Sprite.h"
#include "platform/render/Vertex.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace pb {

struct Image;

// Draws textured, coloured triangles in screen space. Screen positions are
// output pixels, x to the right and y downwards from the top-left corner;
// texture coordinates are in [0, 1]. Draws are batched: consecutive draws with
// the same texture, blend mode and clip rectangle reach SDL as one
// SDL_RenderGeometry call, so keep draws that share a texture together.
//
// The same class drives the GPU renderer of a window and the software renderer
// of headless runs, which draws into a surface in memory.
class Renderer {
  public:
    enum class Blend : uint8_t { Alpha, Additive, Multiply, None };
    enum class Filter : uint8_t { Linear, Nearest };
    static constexpr TextureId kNoTexture = 0;  // draws the vertex colours alone

    // The GPU renderer of a window (SDL falls back to its software renderer
    // when no accelerated one exists). nullptr if SDL refuses.
    static std::unique_ptr<Renderer> forWindow(SDL_Window* window, bool vsync);
    // A software renderer that draws into a w x h surface in memory.
    static std::unique_ptr<Renderer> software(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool isSoftware() const { return software_; }
    // The output in pixels (a window's size follows resizes, read at beginFrame).
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    RectF bounds() const { return {0, 0, size().x, size().y}; }
    // The largest texture side the renderer takes (0: no limit).
    int maxTextureSize() const { return maxTextureSize_; }

    // ---- the frame --------------------------------------------------------
    void beginFrame(Color clearColor);
    // Sends the batched draws to SDL. Done by itself when the texture, blend
    // or clip changes and before present or a read-back.
    void flush();
    void present();

    // ---- textures ---------------------------------------------------------
    // Pixels are RGBA bytes in memory order with straight alpha; `pitch` is the
    // byte length of a row (0: width x 4). nullptr pixels make a clear texture
    // (or, with clear false, one whose pixels are undefined until updated).
    TextureId createTexture(int width, int height, const void* rgba = nullptr, int pitch = 0,
                            Filter filter = Filter::Linear, bool clear = true);
    bool updateTexture(TextureId texture, int x, int y, int width, int height, const void* rgba,
                       int pitch = 0);
    void destroyTexture(TextureId texture);
    Vec2 textureSize(TextureId texture) const;

    // ---- drawing ----------------------------------------------------------
    // Indexed triangles (no indices: every three vertices make a triangle).
    void drawTriangles(TextureId texture, std::span<const Vertex> vertices,
                       std::span<const int> indices = {}, Blend blend = Blend::Alpha);
    // Corners in the order top-left, top-right, bottom-right, bottom-left
    // (any convex four-sided shape, so rotated and mirrored quads work).
    void drawQuad(TextureId texture, const Vertex (&corners)[4], Blend blend = Blend::Alpha);
    void drawImage(TextureId texture, RectF dst, RectF uv = {0, 0, 1, 1},
                   Color color = Color::white(), Blend blend = Blend::Alpha);
    void drawSprite(const Sprite& sprite, RectF dst, Color color = Color::white(),
                    Blend blend = Blend::Alpha);
    // A nine-slice: the corners keep their size, the edges stretch along one
    // axis and the middle along both. `border` is in texture pixels and
    // `dstBorder` in screen pixels; both are left, bottom, right, top.
    void drawNineSlice(TextureId texture, RectF dst, RectF uv, Insets border, Insets dstBorder,
                       Color color = Color::white(), Blend blend = Blend::Alpha);
    // The sprite's own borders, drawn `borderScale` screen pixels per art pixel.
    void drawNineSlice(const Sprite& sprite, RectF dst, Color color = Color::white(),
                       float borderScale = 1, Blend blend = Blend::Alpha);
    void fillRect(RectF rect, Color color, Blend blend = Blend::Alpha);
    void drawLine(Vec2 a, Vec2 b, float width, Color color);

    // ---- clipping ---------------------------------------------------------
    // Draws until the matching popClip land only inside the rectangle
    // (intersected with the clip around it).
    void pushClip(RectF rect);
    void popClip();
    std::optional<RectF> clip() const;

    // ---- reading back -----------------------------------------------------
    // What has been drawn so far this frame, RGBA rows from the top.
    bool readPixels(Image& out);

    struct Stats {
        int drawCalls = 0;  // SDL_RenderGeometry calls
        int vertices = 0;
        int indices = 0;
    };
    // Counts since the last beginFrame.
    const Stats& stats() const { return stats_; }

    // For platform code that must reach SDL itself.
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Texture* sdlTexture(TextureId id) const;

  private:
    Renderer() = default;
    struct TextureSlot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        Blend blend = Blend::Alpha;
    };
    void setBatch(TextureId texture, Blend blend);
    void applyClip();
    void readOutputSize();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the software target, owned
    bool software_ = false;
    int width_ = 0, height_ = 0;
    int maxTextureSize_ = 0;
    std::vector<TextureSlot> textures_;  // id - 1
    std::vector<TextureId> freeIds_;
    std::vector<RectF> clips_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    TextureId batchTexture_ = kNoTexture;
    Blend batchBlend_ = Blend::Alpha;
    Stats stats_;
};

}  // namespace pb
