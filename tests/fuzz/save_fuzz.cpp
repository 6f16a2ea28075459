// Fuzz target for the files the game reads: any bytes as a save and as a level picture, and,
// to reach deep into the world's own encoding past the PNG's checksums, edits (bytes flipped,
// the end cut) of a real snapshot, restored straight and inside a well-made save, and of a real
// making, read, played and proved straight and carried by a well-made save. A refusal is
// a fine outcome, but it must leave the running game exactly as it was; a world that is read
// must write and read back to itself, and be shown as the window shows it (the view, the panel
// through Dear ImGui with no renderer, the overlays' layout) with every vertex on the screen's
// scale. A crash, a sanitizer's report or an escaped exception is a fault.
#include "files/savefile.hpp"

#include "app/statehash.hpp"
#include "app/view.hpp"
#include "app/window.hpp"
#include "front/panelview.hpp"
#include "front/viewfit.hpp"
#include "frontkit/overlays.hpp"
#include "frontkit/status.hpp"
#include "png/png.hpp"
#include "session/making.hpp"
#include "session/player.hpp"
#include "session/session.hpp"
#include "session/snapshot.hpp"

#include <imgui.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 3;
constexpr int kPlayedPasses = 20;
constexpr size_t kEditBytes = 5; // an edit: where (4 bytes), and the bits flipped there
// A making edited to ask for more passes than this is refused before it plays, so one input
// stays quick.
constexpr uint64_t kMostPassesProved = 400;

struct Played {
    wh::Game game;
    wh::session::Session session{game};
};

// The game every input is offered to, and what it must stay when the input is refused: its hash
// and pass count, and a small snapshot that puts it back after an input that was read.
struct Offered {
    Played played;
    std::vector<uint8_t> original;
    uint64_t originalHash = 0;
    uint64_t originalPasses = 0;
};

Offered& offered() {
    static std::unique_ptr<Offered> o = [] {
        auto q = std::make_unique<Offered>();
        q->played.session.keepHistory(); // a save's making reaches the journal
        q->played.session.start(kSeed);
        for (int i = 0; i < kPlayedPasses; ++i) {
            q->played.session.pass();
        }
        q->original = wh::session::takeSnapshot(q->played.game, q->played.session.passes(),
                                                wh::session::PixelCoding::againstLevel);
        q->originalHash = wh::stateHash(q->played.game);
        q->originalPasses = q->played.session.passes();
        return q;
    }();
    return *o;
}

// A real snapshot of a small world, the surface written against its level: a few kilobytes.
const std::vector<uint8_t>& realSnapshot() {
    static const std::vector<uint8_t> s = [] {
        auto q = std::make_unique<Played>();
        q->session.start(kSeed + 1);
        q->session.deliver(wh::session::Character{'d'});
        q->session.deliver(wh::session::Character{'p'}); // the panel shown, so edits reach it
        q->session.pass();
        return wh::session::takeSnapshot(q->game, q->session.passes(),
                                         wh::session::PixelCoding::againstLevel);
    }();
    return s;
}

// A real making: a short game with inputs of several kinds, and the world it leads to.
struct RealMaking {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> world;
};
const RealMaking& realMaking() {
    static const RealMaking m = [] {
        auto q = std::make_unique<Played>();
        q->session.keepHistory();
        q->session.start(kSeed + 2);
        q->session.pass();
        q->session.deliver(wh::session::KeyDown{39});
        q->session.deliver(wh::session::Character{'p'});
        q->session.deliver(wh::session::TextEdit{"number", "3"});
        q->session.pass();
        q->session.deliver(wh::session::PlayfieldPress{9000, 3000, 1});
        for (int i = 0; i < 30; ++i) {
            q->session.pass();
        }
        return RealMaking{wh::session::encodeMaking(*q->session.making()), q->session.snapshot()};
    }();
    return m;
}

void fault(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// The window the world is shown in: the view at twice its size, the way a player sees it.
constexpr int kWindowScale = 2;

// One frame as the window draws it, without a platform: the view composed, the panel built
// through Dear ImGui (a context with its font baked and no renderer) and the overlays laid out
// over a window. Every vertex the panel hands a renderer must be a finite place.
void show(wh::session::Session& s) {
    static ImGuiContext* context = [] {
        ImGuiContext* c = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(wh::kViewPixelsW, wh::kViewPixelsH);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        wh::front::stylePanel();
        return c;
    }();
    static std::vector<wh::Colour> view(static_cast<size_t>(wh::kViewPixelsW) * wh::kViewPixelsH);
    const wh::Game& g = s.game();
    wh::composeView(g, view.data());

    ImGui::SetCurrentContext(context);
    ImGui::NewFrame();
    wh::front::drawPanel(g, [&s](const wh::session::Input& input) { s.deliver(input); });
    ImGui::Render();
    const ImDrawData* d = ImGui::GetDrawData();
    for (int i = 0; i < d->CmdListsCount; ++i) {
        for (const ImDrawVert& v : d->CmdLists[i]->VtxBuffer) {
            if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y)) {
                fault("the panel hands the renderer a vertex at no place");
            }
        }
    }

    wh::frontkit::OverlayFacts facts{
        {}, g.rocks.rockcount, g.stage, wh::frontkit::statusItems(g, {})};
    wh::frontkit::Overlays overlays;
    overlays.start(0);
    overlays.toggleStats();
    overlays.update(facts, 0);
    const int windowW = wh::kViewPixelsW * kWindowScale;
    const int windowH = wh::kViewPixelsH * kWindowScale;
    const wh::frontkit::TextMetrics unit{ImGui::GetFontSize() / 2, ImGui::GetFontSize()};
    wh::frontkit::layoutOverlays(overlays.scene(),
                                 wh::frontkit::helpPages(wh::frontkit::FrontEnd::window),
                                 wh::front::fitView(windowW, windowH), {windowW, windowH}, unit);
}

// Offers the bytes as a save: refused, nothing changes; read, the world writes and reads back
// to the same hash, and the game is put back for the next input.
// A world was read: it is shown, it must write and read back to itself; then the game is put
// back.
void checkReadAndPutBack(Offered& o) {
    wh::session::Session& s = o.played.session;
    show(s);
    const uint64_t loaded = wh::stateHash(o.played.game);
    s.restore(s.snapshot());
    if (wh::stateHash(o.played.game) != loaded) {
        fault("a world that was read does not read back to itself");
    }
    s.restore(o.original);
}

void offerSave(std::span<const uint8_t> file) {
    Offered& o = offered();
    if (const std::string why = wh::files::loadSave(file, o.played.session); !why.empty()) {
        if (o.played.session.passes() != o.originalPasses ||
            wh::stateHash(o.played.game) != o.originalHash) {
            fault("a refused save changed the game");
        }
        return;
    }
    checkReadAndPutBack(o);
}

void offerSnapshot(std::span<const uint8_t> bytes, bool asSave) {
    Offered& o = offered();
    try {
        o.played.session.restore(bytes);
    } catch (const wh::session::SnapshotError&) {
        if (o.played.session.passes() != o.originalPasses ||
            wh::stateHash(o.played.game) != o.originalHash) {
            fault("a refused snapshot changed the game");
        }
        return;
    }
    checkReadAndPutBack(o);
    if (!asSave) {
        return;
    }
    // The same bytes inside a well-made save take the same road through the file layer.
    const wh::png::Colour pixel = 0;
    const wh::png::Chunk chunk{std::string(wh::files::kSaveChunk),
                               std::vector<uint8_t>(bytes.begin(), bytes.end())};
    const wh::png::Encoded save = wh::png::encodeRgb({&pixel, 1}, 1, 1, {&chunk, 1});
    offerSave(save.bytes);
}

// Offers edited making bytes: read or refused with a reason; a making read plays within its
// limits and proves or not without a fault; carried by a save, it loads or is refused, and a
// refusal changes nothing.
void offerMaking(std::span<const uint8_t> bytes) {
    try {
        const wh::session::Making m = wh::session::readMaking(bytes);
        wh::session::ProofLimits limits;
        limits.passes = kMostPassesProved;
        auto world = std::make_unique<wh::Game>();
        uint64_t passes = 0;
        wh::session::restoreSnapshot(realMaking().world, *world, passes);
        wh::session::proveMaking(m, wh::stateHash(*world), passes, limits);
    } catch (const wh::session::MakingError&) {
    }
    const wh::png::Colour pixel = 0;
    const std::array chunks = {
        wh::png::Chunk{std::string(wh::files::kSaveChunk), realMaking().world},
        wh::png::Chunk{std::string(wh::files::kMakingChunk),
                       std::vector<uint8_t>(bytes.begin(), bytes.end())}};
    const wh::png::Encoded save = wh::png::encodeRgb({&pixel, 1}, 1, 1, chunks);
    Offered& o = offered();
    for (const bool continues : {false, true}) {
        const std::string why = wh::files::loadSave(save.bytes, o.played.session, false, continues);
        if (!why.empty()) {
            if (o.played.session.passes() != o.originalPasses ||
                wh::stateHash(o.played.game) != o.originalHash) {
                fault("a save refused for its making changed the game");
            }
            return;
        }
        // The making the world goes on with still writes and reads back.
        const std::optional<wh::session::Making> now = o.played.session.making();
        if (!now || wh::session::readMaking(wh::session::encodeMaking(*now)).lines != now->lines) {
            fault("the making of a loaded world does not write and read back");
        }
        o.played.session.restore(o.original);
    }
}

void offerLevel(std::span<const uint8_t> file) {
    wh::OwnLevelPtr level;
    if (!wh::files::readLevel(file, level).empty()) {
        if (level) {
            fault("a refused picture gave a level");
        }
        return;
    }
    if (!level || level->width < 1 || level->height < 1 || level->width > wh::kPlayfieldPixelsW ||
        level->height > wh::kPlayfieldPixelsH ||
        level->pixels.size() != static_cast<size_t>(level->width) * level->height) {
        fault("a level picture of an impossible size");
    }
    auto q = std::make_unique<Played>();
    q->session.start(kSeed, level);
    q->session.deliver(wh::session::Character{'c'});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        offerSave(rest);
        offerLevel(rest);
        break;
    case 3: {
        // Edits of a real making; the first edit's place also says where the end is cut.
        std::vector<uint8_t> m = realMaking().bytes;
        for (size_t i = 0; i + kEditBytes <= rest.size(); i += kEditBytes) {
            const uint32_t at = rest[i] | (uint32_t{rest[i + 1]} << 8) |
                                (uint32_t{rest[i + 2]} << 16) | (uint32_t{rest[i + 3]} << 24);
            m[at % m.size()] ^= rest[i + 4];
        }
        if (rest.size() % 2 == 1 && rest.size() >= 2) {
            m.resize((rest[0] | (size_t{rest[1]} << 8)) % (m.size() + 1));
        }
        offerMaking(m);
        break;
    }
    default: {
        // Edits of a real snapshot: the first edit's place also says where the end is cut.
        std::vector<uint8_t> s = realSnapshot();
        for (size_t i = 0; i + kEditBytes <= rest.size(); i += kEditBytes) {
            const uint32_t at = rest[i] | (uint32_t{rest[i + 1]} << 8) |
                                (uint32_t{rest[i + 2]} << 16) | (uint32_t{rest[i + 3]} << 24);
            s[at % s.size()] ^= rest[i + 4];
        }
        if (data[0] % 4 == 2 && rest.size() >= 2) {
            s.resize((rest[0] | (size_t{rest[1]} << 8)) % (s.size() + 1));
        }
        offerSnapshot(s, data[0] % 4 == 2);
        break;
    }
    }
    return 0;
}
