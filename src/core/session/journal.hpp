// The making of the world now: where it began (a new game's seed, or a world: a save opened, a new
// game on a picture, the world as it stood when what came before could no longer lead to it) and
// every clock reading, pass and input since, as the lines of a recording. Marks taken along it
// let undo, redo and rewinding go back to the making of the world they restore; the lines are
// shared between marks, so keeping one costs a few numbers.
#pragma once

#include "app/game.hpp"
#include "session/linewriter.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh::session {

// The most a journal's lines grow to before it starts afresh from the world now: hours of busy
// play.
inline constexpr size_t kMaxJournalBytes = size_t{32} << 20;

enum class Began : uint8_t {
    newGame = 0, // a new game from its seed on the built-in level
    picture = 1, // a new game on a picture of the player's own: the world it started as
    opened = 2,  // a save opened: its world
    afresh = 3,  // the world as it stood when the lines before it could no longer lead to it
};

struct Making;

struct Origin {
    Began began = Began::newGame;
    uint64_t seed = 0; // newGame: the seed
    // Every other beginning: the world it began from, as a snapshot.
    std::shared_ptr<const std::vector<uint8_t>> world;
    // The save the world descends from, by its content hash (64 hex digits); empty for none.
    std::string parent;
    // A save opened: the making it carried, which led to the world this one begins from.
    std::shared_ptr<const Making> before;
};

// The beginnings, each with only what it holds.
Origin newGameOrigin(uint64_t seed);
Origin worldOrigin(Began began, std::vector<uint8_t> world, std::string parent = {},
                   std::shared_ptr<const Making> before = {});

// A making closed at a moment: its beginning and its lines, a recording's header first, then the
// seed line for a new game, ending with the check of the state it leads to.
struct Making {
    Origin origin;
    std::string lines;
};

// One making after another: `after` began from the world `before` leads to (a save opened), so
// the two played in turn make the world `after` does, from where `before` began.
Making chained(const Making& before, const Making& after);

class Journal {
    struct Node; // a stretch of lines, after so many bytes of the stretch before it
public:
    // Where the journal stood: going back to it leaves the making it was then.
    struct Mark {
        std::shared_ptr<const Origin> origin;
        std::shared_ptr<Node> node;
        size_t nodeBytes = 0; // of the node's lines, those that were written then
        size_t bytes = 0;     // of all the lines
        LineWriter::Pending pending;
    };

    Journal();
    ~Journal();
    Journal(Journal&&) noexcept;
    Journal& operator=(Journal&&) noexcept;

    // A new making from `origin`, its header (and for a new game its seed) written.
    void begin(Origin origin);
    // The lines of `making` (closed, as a save carries them) are the journal's, to go on from.
    void adopt(const Making& making);

    void clockRead(uint32_t ms);
    void worked();
    void delivered(const Input& input);
    void ticked(uint64_t passes, const Game& g);

    Mark mark() const;
    void returnTo(const Mark& m);

    // The making up to now, closed with what is held back and the check of `g` after `passes`.
    Making making(uint64_t passes, const Game& g) const;
    const Origin& origin() const { return *origin_; }
    // The bytes of its lines so far, the beginning's world aside.
    size_t bytes() const { return bytes_; }

private:
    void append(const std::string& lines);
    static std::string linesOf(const std::shared_ptr<Node>& node, size_t nodeBytes);

    std::shared_ptr<const Origin> origin_;
    std::shared_ptr<Node> head_;
    size_t headBytes_ = 0;
    size_t bytes_ = 0;
    LineWriter writer_;
    std::string scratch_;
};

} // namespace wh::session
