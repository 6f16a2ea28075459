// A layer's drawing kept (see drawnlayer.hpp): its print, a hash of everything the renderer is
// handed, tells a frame that looks as the last from one that does not; its box is what its
// triangles cover within their clip rectangles; drawing inside a part of the window narrows each
// command's clip rectangle to that part for the one call.
#include "front/drawnlayer.hpp"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace wh::front {

namespace {

class Print {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w = 0;
            std::memcpy(&w, p, 8);
            word(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        word(tail ^ (static_cast<uint64_t>(n) << 56));
    }
    template <typename T> void value(const T& v) { bytes(&v, sizeof v); }
    uint64_t done() const { return h_ ^ (h_ >> 29); }

private:
    void word(uint64_t w) {
        h_ ^= w * 0x9E3779B97F4A7C15u;
        h_ = ((h_ << 31) | (h_ >> 33)) * 0xC2B2AE3D27D4EB4Fu;
    }
    uint64_t h_ = 0x2545F4914F6CDD1Du;
};

bool empty(const ViewRect& r) {
    return r.w <= 0 || r.h <= 0;
}

ViewRect unite(const ViewRect& a, const ViewRect& b) {
    if (empty(a)) {
        return b;
    }
    if (empty(b)) {
        return a;
    }
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// How near a triangle must come to a piece to be drawn as part of it, pixels: the gaps between
// the letters of a word and the words of a line.
constexpr float kNear = 8;

struct FloatBox {
    float x0, y0, x1, y1;
    bool meets(const FloatBox& b, float margin) const {
        return b.x0 <= x1 + margin && b.x1 >= x0 - margin && b.y0 <= y1 + margin &&
               b.y1 >= y0 - margin;
    }
    void add(const FloatBox& b) {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    // Whole pixels around it, one more each way for the edges' smoothing.
    ViewRect pixels() const {
        const int left = static_cast<int>(std::floor(x0)) - 1;
        const int top = static_cast<int>(std::floor(y0)) - 1;
        return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
                static_cast<int>(std::ceil(y1)) + 1 - top};
    }
};

} // namespace

ViewRect intersection(const ViewRect& a, const ViewRect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int w = std::min(a.x + a.w, b.x + b.w) - x;
    const int h = std::min(a.y + a.h, b.y + b.h) - y;
    return w > 0 && h > 0 ? ViewRect{x, y, w, h} : ViewRect{};
}

void DrawnLayer::take(ImDrawData* data) {
    pieces_.swap(shown_);
    pieces_.clear();
    FloatBox piece{};
    Print print;
    bool open = false;
    const auto close = [&] {
        if (open) {
            pieces_.push_back({piece.pixels(), print.done()});
            open = false;
        }
    };
    for (int n = 0; data != nullptr && data->Valid && n < data->CmdListsCount; ++n) {
        const ImDrawList& list = *data->CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback != nullptr) {
                continue;
            }
            const FloatBox clip{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawVert* v[3];
                for (unsigned k = 0; k < 3; ++k) {
                    const ImDrawIdx index = list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)];
                    v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + index)];
                }
                FloatBox t{std::min({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}),
                           std::min({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}),
                           std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}),
                           std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y})};
                t = {std::max(t.x0, clip.x0), std::max(t.y0, clip.y0), std::min(t.x1, clip.x1),
                     std::min(t.y1, clip.y1)};
                if (t.x1 <= t.x0 || t.y1 <= t.y0) {
                    continue; // clipped away: it draws nothing
                }
                if (open && piece.meets(t, kNear)) {
                    piece.add(t);
                } else {
                    close();
                    piece = t;
                    print = Print();
                    open = true;
                }
                print.value(cmd.ClipRect);
                print.value(cmd.TextureId);
                for (const ImDrawVert* vertex : v) {
                    print.value(vertex->pos);
                    print.value(vertex->uv);
                    print.value(vertex->col);
                }
            }
        }
    }
    close();
    // Pieces that overlap become one (a tooltip over the strip), its print made of both.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < pieces_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces_.size() && !merged; ++j) {
                if (intersection(pieces_[i].box, pieces_[j].box).w > 0) {
                    pieces_[i].box = unite(pieces_[i].box, pieces_[j].box);
                    pieces_[i].print = pieces_[i].print * 0x9E3779B97F4A7C15u ^ pieces_[j].print;
                    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
    changes_.clear();
    if (!taken_) {
        shown_.clear();
    }
    // A piece drawn alike in both frames needs nothing; any other is drawn again where it is now
    // and where it was.
    for (const auto& [these, those] :
         {std::pair{&pieces_, &shown_}, std::pair{&shown_, &pieces_}}) {
        for (const Piece& p : *these) {
            if (std::find(those->begin(), those->end(), p) == those->end()) {
                changes_.push_back(p.box);
            }
        }
    }
    taken_ = true;
    data_ = data;
}

void DrawnLayer::render(const ViewRect& clip) const {
    if (data_ == nullptr || !data_->Valid) {
        return;
    }
    const auto left = static_cast<float>(clip.x);
    const auto top = static_cast<float>(clip.y);
    const auto right = static_cast<float>(clip.x + clip.w);
    const auto bottom = static_cast<float>(clip.y + clip.h);
    std::vector<ImVec4> kept;
    for (int n = 0; n < data_->CmdListsCount; ++n) {
        for (ImDrawCmd& cmd : data_->CmdLists[n]->CmdBuffer) {
            kept.push_back(cmd.ClipRect);
            cmd.ClipRect =
                ImVec4(std::max(cmd.ClipRect.x, left), std::max(cmd.ClipRect.y, top),
                       std::min(cmd.ClipRect.z, right), std::min(cmd.ClipRect.w, bottom));
        }
    }
    ImGui_ImplSDLRenderer_RenderDrawData(data_);
    size_t k = 0;
    for (int n = 0; n < data_->CmdListsCount; ++n) {
        for (ImDrawCmd& cmd : data_->CmdLists[n]->CmdBuffer) {
            cmd.ClipRect = kept[k++];
        }
    }
}

} // namespace wh::front
