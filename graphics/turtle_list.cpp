/*
 * Keeps the turtles in one list linked through Next, whose order is the drawing order, and decides
 * which of them are told. A turtle is told at a level when its GroupMask has the bit held in
 * TellMask; each and ask shift that bit up on entry and down on leaving. ToldTurtles caches the
 * told chain, so code that changes list order, membership or bits must invalidate or rebuild it.
 * Lookups leave LookupPredecessor behind for a following Unlink, so no other lookup may come
 * between the two. Changes to the picture run between BeginSceneUpdate and a flush or drop.
 */
#include "graphics/turtle_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "graphics/sprite_compositor.h"
#include "graphics/turtle_shape.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "native/code_page_case.h"
#include "platform/graphics_objects.h"

namespace kestrando {

uint32_t TellMask = 1;
TValue FirstToldTurtle = Nil;
uint32_t ToldChainMask = 1;
TValue LookupPredecessor = Nil;
uint32_t LookupPosition = 0;
TValue (*ImageFileLoader)(std::string_view fileName) = nullptr;

namespace {

// The case folding of CompareBuffers as a table, built once for each case rule.
const uint8_t* FoldTable()
{
    using TTable = std::array<uint8_t, 256>;
    // Both tables exist from the first call on, and IgnoreCase is read at each call, so switching
    // the case rule needs no rebuilding.
    static const auto tables = [] {
        std::array<TTable, 2> t{};
        for (unsigned c = 0; c < 256; ++c) {
            t[0][c] = uint8_t(c);
            t[1][c] = UpCaseChar(uint8_t(c));
        }
        return t;
    }();
    return tables[IgnoreCase == 1 ? 1 : 0].data();
}

// A name of at most 16 characters folded once, matched against turtle names as CompareBuffers
// would match them, so that the scan reads only the length and a few bytes of each record.
class TFoldedName {
public:
    // The name must not exceed TurtleNameLimit, since FChars has no room for more and nothing is
    // checked here; FindTurtle rejects longer names and LookupTurtle cuts them.
    explicit TFoldedName(std::string_view name) : FLength(uint8_t(name.size())), FFold(FoldTable())
    {
        for (size_t i = 0; i < name.size(); ++i)
            FChars[i] = FFold[uint8_t(name[i])];
    }

    bool Matches(const TTurtle& record) const
    {
        if (record.Name.Length != FLength)
            return false;
        for (size_t i = 0; i < FLength; ++i)
            if (FFold[uint8_t(record.Name.Chars[i])] != FChars[i])
                return false;
        return true;
    }

private:
    uint8_t FLength;
    std::array<uint8_t, TurtleNameLimit> FChars{};
    const uint8_t* FFold;
};

void SetName(TValue turtle, std::string_view name)
{
    // Cuts the name to 16 characters. The length byte alone marks its end; no terminator is
    // written.
    const size_t n = std::min(name.size(), TurtleNameLimit);
    TTurtle& t = Turtle(turtle);
    t.Name.Length = uint8_t(n);
    std::memcpy(t.Name.Chars, name.data(), n);
}

TValue LastTurtle()
{
    TValue last = Nil;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        last = t;
    return last;
}

// The turtle must not be in the list any more: clearing Next on a linked turtle would cut off all
// those behind it.
void AppendTurtle(TValue turtle)
{
    Turtle(turtle).Next = Nil;
    const TValue last = LastTurtle();
    if (last == Nil)
        TurtleList = turtle;
    else
        Turtle(last).Next = turtle;
}

// Takes the turtle out of the list; predecessor is the turtle before it.
void Unlink(TValue turtle, TValue predecessor)
{
    // A Nil predecessor means the turtle is the head. The predecessor must be the direct one,
    // because its Next is overwritten without a check.
    const TValue next = Turtle(turtle).Next;
    if (predecessor == Nil)
        TurtleList = next;
    else
        Turtle(predecessor).Next = next;
    Turtle(turtle).Next = Nil;
}

// Other levels keep their bits, so the outer told sets survive. The told chain is not touched;
// callers invalidate or replace it.
void ClearLevelBit(uint32_t mask)
{
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        Turtle(t).GroupMask = Turtle(t).GroupMask & ~mask;
}

// Marks the turtle named by a word at the current level; error 31 for none.
void TellName(TValue name)
{
    TValue turtle;
    if (!FindTurtleByName(name, turtle)) {
        // An unsuitable value has set its error during the lookup already, and that error is kept.
        if (ErrorCode == 0)
            SetError(NoSuchTurtle, name);
        return;
    }
    Turtle(turtle).GroupMask = Turtle(turtle).GroupMask | TellMask;
}

// Each name of a word or a list of words, until an error is set. An array
// names no turtle.
void ForEachName(TValue value, void (*action)(TValue name))
{
    const TValueClass kind = ValueClass(value);
    if (ErrorCode != 0)
        return;
    if (kind == WordClass || kind == EmptyWordClass) {
        // An empty word is passed on too, so that the action's lookup reports it as an error;
        // empty lists inside a list are skipped silently instead.
        action(value);
        return;
    }
    if (kind != ListClass)
        return;
    for (TValue cell = value; cell != Nil && ErrorCode == 0; cell = Cell(cell).Rest) {
        const TValue item = Cell(cell).First;
        if (!IsEmptyList(item))
            action(item);
    }
}

// Makes the turtle the only one told at a new, deeper level.
void EnterLevelWith(TValue turtle)
{
    TellMask <<= 1;
    ClearLevelBit(TellMask);
    Turtle(turtle).GroupMask = Turtle(turtle).GroupMask | TellMask;
    Turtle(turtle).NextTold = Nil;
    FirstToldTurtle = turtle;
    ToldChainMask = TellMask;
}

TValue FirstToldFrom(TValue start)
{
    for (TValue t = start; t != Nil; t = Turtle(t).Next)
        if (Turtle(t).GroupMask & TellMask)
            return t;
    return Nil;
}

void EraseNamedTurtle(TValue name)
{
    TValue turtle;
    if (!FindTurtleByName(name, turtle)) {
        if (ErrorCode == 0)
            SetError(NoSuchTurtle, name);
        return;
    }
    // The lookup just above has set LookupPredecessor, which RemoveTurtle relies on.
    RemoveTurtle(turtle);
}

void DeleteCacheBitmaps(TValue cache)
{
    const unsigned n = PhaseCount(cache);
    // Phases are numbered from 1. Each handle is zeroed once deleted, so a second pass over the
    // same cache does not delete it again.
    for (unsigned k = 1; k <= n; ++k) {
        const TValue phase = PhaseOf(cache, k);
        if (phase == Nil)
            continue;
        if (const uint16_t handle = ImagePhase(phase).ColourBitmap) {
            DeleteObject(handle);
            ImagePhase(phase).ColourBitmap = 0;
        }
    }
}

// The shape a CreateTurtle shape text names; nil with ErrorCode set, or nil
// without an error when it names nothing that can be loaded.
TValue ShapeOfText(std::string_view text)
{
    if (CompareBuffers(text, "emptyimage") == 0)
        return EmptyImage;
    if (text.front() == ':') {
        const std::string_view name = text.substr(1);
        const TValue symbol = WordTreeFindString(WordTreeRoot, name);
        if (symbol == Nil || Symbol(symbol).Value == Nil) {
            const TValue word = MakeWord(name);
            SetError(VariableWithoutValue, word);
            return Nil;
        }
        const TValue value = Symbol(symbol).Value;
        return CheckArray(value) ? Nil : value;
    }
    return ImageFileLoader ? ImageFileLoader(text) : Nil;
}

}  // namespace

std::string TurtleName(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    return std::string(t.Name.Chars, t.Name.Length);
}

TColourValue TurtlePenRgb(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    return t.PenColour == 255 ? Rgb(t.PenRgb[0], t.PenRgb[1], t.PenRgb[2]) : LogoColour(t.PenColour);
}

// Unlike LookupTurtle this leaves LookupPredecessor and LookupPosition alone, so its result must
// not be handed to RemoveTurtle without a LookupTurtle first.
TValue FindTurtle(std::string_view name)
{
    if (name.size() > TurtleNameLimit)
        return Nil;
    const TFoldedName key(name);
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        if (key.Matches(Turtle(t)))
            return t;
    return Nil;
}

bool LookupTurtle(std::string_view name, TValue& turtle)
{
    // Names are stored cut to 16 characters, so the key is cut the same way and a longer name
    // finds the turtle that was created with it.
    const TFoldedName key(name.substr(0, std::min(name.size(), TurtleNameLimit)));
    // In a list a, b, c, looking up c leaves predecessor b and position 3; looking up an absent d
    // leaves c and 4, which is where a new turtle would be linked.
    LookupPredecessor = Nil;
    LookupPosition = 1;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        if (key.Matches(Turtle(t))) {
            turtle = t;
            return true;
        }
        LookupPredecessor = t;
        ++LookupPosition;
    }
    turtle = Nil;
    return false;
}

bool FindTurtleByName(TValue name, TValue& turtle)
{
    turtle = Nil;
    if (CheckNonEmptyWord(name))
        return false;
    return LookupTurtle(getstring(name), turtle);
}

TValue TurtleAtPoint(int x, int y)
{
    TValue found = Nil;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        // The search goes on after a hit because later turtles are drawn on top. All four edges
        // belong to the rectangle, and an empty one with right = left - 1 holds no point.
        const TTurtle& turtle = Turtle(t);
        if (turtle.Shown && x >= turtle.SpriteRect[0] && x <= turtle.SpriteRect[2] && y >= turtle.SpriteRect[1] &&
            y <= turtle.SpriteRect[3])
            found = t;
    }
    return found;
}

bool AnyTurtleShown()
{
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        if (Turtle(t).Shown)
            return true;
    return false;
}

unsigned TurtleCount()
{
    unsigned n = 0;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        ++n;
    return n;
}

TValue OpenTurtle(std::string_view name, bool& existed)
{
    LocalRoot turtle;
    existed = LookupTurtle(name, turtle.ref());
    if (existed) {
        BeginSceneUpdate();
        EraseSprite(turtle);
        // Moving the turtle changes the list order, which the told chain follows, so the cache is
        // dropped. A turtle already at the end stays where it is.
        if (Turtle(turtle).Next != Nil) {
            InvalidateToldCache();
            Unlink(turtle, LookupPredecessor);
            AppendTurtle(turtle);
        }
        return turtle;
    }
    // After a failed lookup the position is the count plus one: with 4000 turtles it is 4001 and
    // creation is refused, with 3999 it is 4000 and still allowed. No scene update has been opened
    // on this path, so the caller has none to close.
    if (LookupPosition > MaxTurtles) {
        SetError(TooManyTurtles);
        return Nil;
    }
    {
        // MakeTurtle allocates, and the predecessor is needed afterwards to link the new turtle,
        // so it is protected meanwhile.
        ProtectGuard guard(LookupPredecessor);
        turtle = MakeTurtle();
    }
    SetName(turtle, name);
    if (LookupPredecessor == Nil)
        TurtleList = turtle;
    else
        Turtle(LookupPredecessor).Next = turtle;
    BeginSceneUpdate();
    return turtle;
}

bool TellTurtleHere(TValue turtle)
{
    // Adds the turtle to those already told, but only at the outermost level, where TellMask is 1.
    if (TellMask != 1) {
        SetError(InsideAsk);
        return false;
    }
    Turtle(turtle).GroupMask = Turtle(turtle).GroupMask | TellMask;
    InvalidateToldCache();
    return true;
}

TValue CreateTurtle(std::string_view name, long double homeX, long double homeY, long double homeHeading, bool penDown,
                    bool shown, bool tell, bool phaseFixed, std::string_view shapeText)
{
    bool existed = false;
    // From here on a scene update is open unless the result is Nil. Each later way out has to
    // close it: dropped on an error, flushed on success.
    LocalRoot turtle = OpenTurtle(name, existed);
    if (turtle == Nil)
        return Nil;
    TTurtle& t = Turtle(turtle);
    t.HomeX = t.PosX = ClampToReal6(homeX);
    t.HomeY = t.PosY = ClampToReal6(homeY);
    t.HomeHeading = t.Heading = ClampToReal6(homeHeading);
    WrapIntoWorld(turtle);
    Turtle(turtle).PenState = penDown ? 1 : 0;
    Turtle(turtle).Shown = shown ? 1 : 0;
    Turtle(turtle).PhaseFixed = phaseFixed ? 1 : 0;
    if (tell && !TellTurtleHere(turtle)) {
        DropSceneUpdate();
        return Nil;
    }
    if (!shapeText.empty()) {
        LocalRoot shape = ShapeOfText(shapeText);
        // This tests the global error state, so ErrorCode must be 0 when CreateTurtle is called.
        // Nil without an error just keeps the present shape.
        if (ErrorCode != 0) {
            DropSceneUpdate();
            return Nil;
        }
        if (shape != Nil && Turtle(turtle).BoxKind == 0 && Turtle(turtle).Shape != shape) {
            Turtle(turtle).Shape = shape;
            // The tint cache has one entry for each phase of the shape, so a new shape requires it
            // to be rebuilt before the sprite is placed.
            if (Turtle(turtle).ModeFlags & 2)
                UpdateTintCache(turtle);
        }
    }
    PlaceSprite(turtle);
    FlushSceneUpdate();
    return turtle;
}

void InsertTurtle(TValue turtle)
{
    LocalRoot inserted = turtle;
    TTurtle& t = Turtle(inserted);
    // The record comes from outside, so its length is limited before TurtleName reads that many
    // characters.
    t.Name.Length = uint8_t(std::min<size_t>(t.Name.Length, TurtleNameLimit));
    t.Next = Nil;
    t.NextTold = Nil;
    BeginSceneUpdate();
    InvalidateToldCache();
    TValue old;
    // A turtle of the same name is replaced and the count does not grow, so the limit is only
    // checked when there is none.
    if (LookupTurtle(TurtleName(inserted), old)) {
        EraseSprite(old);
        Unlink(old, LookupPredecessor);
    } else if (LookupPosition > MaxTurtles) {
        SetError(TooManyTurtles);
        DropSceneUpdate();
        return;
    }
    AppendTurtle(inserted);
    UpdateTintCache(inserted);
    PlaceSprite(inserted);
    FlushSceneUpdate();
}

// The last lookup must have found this very turtle, and the caller must have invalidated the told
// chain, as eraseturtle does. The sprite is erased first, while the shape is still attached.
void RemoveTurtle(TValue turtle)
{
    EraseSprite(turtle);
    if (Turtle(turtle).BoxKind != 0) {
        const TValue symbol = WordTreeFindString(WordTreeRoot, TurtleName(turtle));
        if (symbol != Nil)
            Symbol(symbol).Flags = Symbol(symbol).Flags & ~SymbolInBox;
        Turtle(turtle).BoxKind = 0;
    }
    Unlink(turtle, LookupPredecessor);
    TTurtle& t = Turtle(turtle);
    // The shape goes before UpdateTintCache runs, so that no new cache is built for it; the old
    // cache's bitmaps are deleted there.
    t.Shape = Nil;
    t.NextTold = Nil;
    t.ClipRegion = 0;
    t.WindowMode = 0;
    UpdateTintCache(turtle);
}

void RemoveAllTurtles()
{
    // The bitmaps are deleted while the list can still be walked to reach their handles.
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        DeleteCacheBitmaps(Turtle(t).TintCache);
        Turtle(t).TintCache = Nil;
    }
    TurtleList = Nil;
    InvalidateToldCache();
    DropSceneUpdate();
}

void CreateFirstTurtle()
{
    const TValue turtle = MakeTurtle();
    SetName(turtle, "0");
    // Makes the turtle told at the outermost level and fills the cache to match, so bit, chain
    // head and both masks agree without a scan.
    Turtle(turtle).GroupMask = 1;
    Turtle(turtle).NextTold = Nil;
    TurtleList = turtle;
    TellMask = 1;
    ToldChainMask = 1;
    FirstToldTurtle = turtle;
}

TValue ToldTurtles()
{
    // The chain is rebuilt only if it belongs to another level or was invalidated; an empty chain
    // is cached as well. If a and c of a, b, c are told, a becomes the head, its NextTold is c and
    // c's is Nil.
    if (ToldChainMask == TellMask)
        return FirstToldTurtle;
    TValue head = Nil, tail = Nil;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        Turtle(t).NextTold = Nil;
        if ((Turtle(t).GroupMask & TellMask) == 0)
            continue;
        if (tail == Nil)
            head = t;
        else
            Turtle(tail).NextTold = t;
        tail = t;
    }
    FirstToldTurtle = head;
    ToldChainMask = TellMask;
    return head;
}

bool RequireToldTurtles(TValue& turtle)
{
    turtle = ToldTurtles();
    if (turtle == Nil) {
        SetError(NoToldTurtle);
        return false;
    }
    return true;
}

void InvalidateToldCache()
{
    FirstToldTurtle = Nil;
    // TellMask always has one bit set while levels are in use, so 0 matches no level and forces
    // the next ToldTurtles to rebuild.
    ToldChainMask = 0;
}

void tell(uint8_t count, bool fromAsk)
{
    if (!fromAsk && TellMask != 1) {
        SetError(InsideAsk);
    } else {
        InvalidateToldCache();
        ClearLevelBit(TellMask);
        // The inputs are read from the deepest up, for three of them at depths 2, 1 and 0, so they
        // take effect in the order given. They stay on the stack until the loop is over and are
        // popped below even after an error.
        for (unsigned n = 0; n < count && ErrorCode == 0; ++n)
            ForEachName(PeekValue(count - 1 - n), TellName);
    }
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    if (fromAsk && ErrorCode == 0)
        ToldTurtles();
}

void eraseturtle(uint8_t count)
{
    BeginSceneUpdate();
    InvalidateToldCache();
    for (unsigned n = 0; n < count && ErrorCode == 0; ++n)
        ForEachName(PeekValue(count - 1 - n), EraseNamedTurtle);
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    // Flushed after an error too, so turtles erased before the failing name also disappear from
    // the picture.
    FlushSceneUpdate();
}

void EnterEach()
{
    // With no turtle told the level stays as it is, which EnterEachLevel recognises by the
    // unchanged TellMask.
    const TValue first = FirstToldFrom(TurtleList);
    if (first != Nil)
        EnterLevelWith(first);
}

uint32_t NextEach()
{
    const TValue current = ToldTurtles();
    // Steps back to the outer level to search behind the current turtle. With a and c told outside
    // and a current, the mask goes from 2 to 1, c is found and EnterLevelWith raises the mask to 2
    // again.
    TellMask >>= 1;
    const TValue next = FirstToldFrom(current != Nil ? Turtle(current).Next : TurtleList);
    if (next == Nil) {
        // The inner level has already been left when 0 is returned, so a LeaveTellLevel after it
        // would leave one level too many.
        InvalidateToldCache();
        return 0;
    }
    EnterLevelWith(next);
    return TellMask;
}

void LeaveTellLevel()
{
    InvalidateToldCache();
    // The mask does not fall below 1, the outermost level.
    if (TellMask > 1)
        TellMask >>= 1;
}

bool EnterAskLevel(TValue names)
{
    // The shift gives 0 once the top one of the 32 bits is in use, so the depth is checked before
    // any state changes.
    if ((TellMask << 1) == 0) {
        SetError(TooManyLevels);
        return false;
    }
    TellMask <<= 1;
    InvalidateToldCache();
    ClearLevelBit(TellMask);
    ForEachName(names, TellName);
    // A failed name undoes the level, so a caller that gets false must not leave it again.
    if (ErrorCode != 0) {
        LeaveTellLevel();
        return false;
    }
    ToldTurtles();
    return true;
}

bool EnterEachLevel(bool& told)
{
    if ((TellMask << 1) == 0) {
        SetError(TooManyLevels);
        return false;
    }
    const uint32_t outer = TellMask;
    EnterEach();
    // Having no told turtle is no failure: the result is true with told false, and no level has
    // been entered.
    told = TellMask != outer;
    return true;
}

bool NextEachTurtle() { return NextEach() != 0; }

void UpdateTintCache(TValue turtle)
{
    LocalRoot t = turtle;
    // Old bitmaps go even when the cache itself is kept, since they may show a former shape or
    // colour. A cache with the right number of phases is then reused with its handles at 0.
    DeleteCacheBitmaps(Turtle(t).TintCache);
    const bool needed = (Turtle(t).ModeFlags & 2) != 0 && Turtle(t).BoxKind == 0;
    const unsigned phases = PhaseCount(Turtle(t).Shape);
    if (!needed || phases == 0) {
        Turtle(t).TintCache = Nil;
        return;
    }
    if (PhaseCount(Turtle(t).TintCache) == phases)
        return;
    const TValue cache = MakeEmptyPhases(phases);
    Turtle(t).TintCache = cache;
}

}  // namespace kestrando
