/*
 * Switches on the outlines of the colliders and writes one frame of them as a labelled PNG.
 * WriteSnapshot draws the lines through the camera, which also yields the rectangle of the world
 * the image covers; Annotate uses that rectangle to turn world positions into pixels for the
 * ground, names, scale and legend. ShowColliderOutlines has to run beforehand, and early enough
 * for the outlines' own start to have passed, for the colliders to appear.
 */
#include "tools/client/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "combat/collision/Collider.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Battle.h"
#include "core/Live.h"
#include "core/ObjectManager.h"
#include "engine/image/PixelText.h"
#include "level/Level.h"
#include "combat/collision/DebugCollider.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/view/camera/Camera_Combat.h"
#include "engine/image/ImageConversion.h"
#include "engine/image/LineSnapshot.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace tools {

// A repeated call adds nothing twice, since the component is reused and the line made only when
// missing; a collider created after the last call gets its outline from the next one.
void ShowColliderOutlines() {
    for (const auto& c : combat::PhysicsManager::GetColliders<combat::Collider_>()) {
        auto go = c ? c->gameObject() : nullptr;
        if (!go) continue;
        auto debug = go->GetOrAddComponent<combat::DebugCollider>();
        if (!debug->line()) debug->CreateLineRenderer();
        // The outline starts switched off; once its start has run it is switched on for good.
        if (!debug->enabled()) debug->SetEnabled(true);
    }
}

namespace {

constexpr engine::Color32 kBackground = {16, 16, 24, 255}, kView = {255, 220, 64, 255};
constexpr engine::Color32 kGround = {150, 110, 70, 255}, kLabel = {235, 235, 235, 255}, kPlayer = {90, 200, 255, 255};
constexpr int kScale = 2;  // of the label font

// The ground (the plane's floor, y = 0), each fighter's name under its feet (the player's in its own colour), a
// legend of the colours and a scale bar of round metres.
void Annotate(engine::Texture2D& texture, const engine::ViewRect& r) {
    // An empty rectangle would make the mappings below divide by a zero span, and a one-pixel
    // width would do the same to the scale, which divides by w - 1.
    const int w = texture.width(), h = texture.height();
    if (r.empty() || w < 2 || h < 2) return;
    std::vector<engine::Color32> px = texture.GetPixels32();
    // The left edge falls on column 0 and the right edge on w - 1: for a view from 0 to 10 metres
    // and 641 pixels, x = 5 gives 0.5 * 640 = column 320. Y works the same way but counts down
    // from the top.
    const auto X = [&](double x) { return static_cast<int>(std::lround((x - r.left) / (r.right - r.left) * (w - 1))); };
    const auto Y = [&](double y) { return static_cast<int>(std::lround((r.top - y) / (r.top - r.bottom) * (h - 1))); };
    const auto put = [&](int x, int y, engine::Color32 c) {
        // Callers count y from the top while the pixel rows are stored from the bottom, so y = 0
        // goes to row h - 1. Points outside the image are dropped, which lets the callers draw
        // without clipping.
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(h - 1 - y) * w + x] = c;
    };
    const int ground = Y(0);
    for (int x = 0; x < w; ++x) put(x, ground, kGround);
    std::shared_ptr<combat::Creature> player;
    if (auto battle = std::dynamic_pointer_cast<combat::Level_Battle>(level::Level::current)) player = battle->player();
    std::vector<std::vector<std::pair<int, int>>> rows;  // the spans taken on each row of names
    for (const auto& c : core::ObjectManager::GetAll<combat::Creature>()) {
        if (!core::IsLive(c) || c->maxHealth() <= 0) continue;
        const auto& p = c->LogicPosition();
        std::string name = c->uiName.empty() ? std::string("fighter") : c->uiName;
        if (c->isDead) name += " (fallen)";
        const int tw = engine::PixelTextWidth(name, kScale);
        // The name is centred on the fighter, and its span gets 2 * kScale = 4 extra pixels on the
        // right so that neighbours do not touch.
        const int left = X(p.x()) - tw / 2, right = left + tw + 2 * kScale;
        // The first row of names below the feet where this one overlaps none, so close fighters stay readable.
        size_t row = 0;
        // Spans that only meet do not overlap: beside a name at 10 to 50, one at 50 to 90 shares
        // the row, while one at 40 to 80 moves a row down.
        for (; row < rows.size(); ++row)
            if (std::none_of(rows[row].begin(), rows[row].end(),
                             [&](const auto& span) { return left < span.second && span.first < right; }))
                break;
        // Every existing row was taken at this place, so a new one opens and `row` becomes its
        // valid index.
        if (row == rows.size()) rows.emplace_back();
        rows[row].emplace_back(left, right);
        // Row 0 starts 4 pixels below the feet and each further row 6 * kScale = 12 pixels lower.
        const int y = Y(p.y()) + 4 + static_cast<int>(row) * 6 * kScale;
        engine::DrawPixelText(px, w, h, left, y, name, c == player ? kPlayer : kLabel, kScale);
    }
    // The scale: the round number of metres nearest a sixth of the width.
    const double metresPerPixel = (r.right - r.left) / (w - 1);
    double metres = 1;
    // The last step that fits into a sixth of the width wins, and 1 stays when none fits. At 640
    // pixels and 0.05 metres a pixel the limit is about 106 pixels: 5 m takes 100 and fits, 10 m
    // takes 200 and does not, so the bar shows 5 m.
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0})
        if (step / metresPerPixel <= w / 6.0) metres = step;
    const int bar = static_cast<int>(std::lround(metres / metresPerPixel));
    const int bx = 8, by = h - 10;
    for (int x = bx; x <= bx + bar; ++x) put(x, by, kLabel);
    for (int y = by - 3; y <= by + 3; ++y) put(bx, y, kLabel), put(bx + bar, y, kLabel);
    char text[32];
    std::snprintf(text, sizeof text, "%g m", metres);
    engine::DrawPixelText(px, w, h, bx + bar + 6, by - 5, text, kLabel, kScale);
    // The legend, top left.
    const std::pair<const char*, engine::Color32> legend[] = {{"collider", {0, 255, 0, 255}},
                                                              {"camera view", kView},
                                                              {"ground", kGround},
                                                              {"you", kPlayer}};
    int ly = 6;
    for (const auto& [what, colour] : legend) {
        for (int y = ly; y < ly + 5 * kScale; ++y)
            for (int x = 6; x < 6 + 5 * kScale; ++x) put(x, y, colour);
        engine::DrawPixelText(px, w, h, 10 + 5 * kScale, ly, what, kLabel, kScale);
        ly += 7 * kScale;
    }
    // The drawing went into a copy of the pixels; only this hands it back to the texture.
    texture.SetPixels32(std::move(px));
}

}  // namespace

bool WriteSnapshot(const std::filesystem::path& file, std::string& error, int width, int height) {
    auto camera = view::Camera_Combat::currentCamera();
    if (!camera) camera = engine::Camera::main();
    engine::ViewRect framed;
    const auto texture = engine::DrawLineSnapshot(camera.get(), width, height, kBackground, kView, &framed);
    // No outline and no camera drawn (the home, the login): a blank image would say nothing.
    const auto& drawn = texture->GetPixels32();
    // Has to come before Annotate, whose legend and ground line would make even an empty scene
    // look drawn. Alpha is left out of the comparison.
    if (std::all_of(drawn.begin(), drawn.end(), [](const engine::Color32& c) {
            return c.r == kBackground.r && c.g == kBackground.g && c.b == kBackground.b;
        })) {
        error = "nothing to draw here (no collider and no battle camera in this scene); " + file.string() +
                " was not written";
        return false;
    }
    Annotate(*texture, framed);
    const auto png = engine::EncodeToPng(*texture);
    if (!png) {
        error = "the frame could not be encoded";
        return false;
    }
    // Opened only once the PNG exists, because opening truncates: the earlier failures leave a
    // file already there as it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // A failed open leaves the stream in its failed state and the write does nothing, so this one
    // test covers both the open and an error the write reports.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace tools
