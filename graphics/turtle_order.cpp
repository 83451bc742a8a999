#include "graphics/turtle_order.h"

#include <algorithm>
#include <vector>

#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

constexpr uint16_t NoSuchTurtle = 31;
constexpr uint16_t TwoSublists = 3074;

// The turtle a word names; false with error 31.
bool NamedTurtle(TValue name, TValue& turtle)
{
    if (FindTurtleByName(name, turtle))
        return true;
    if (ErrorCode == 0) {
        ErrorCode = NoSuchTurtle;
        ErrorDatum = name;
    }
    return false;
}

// The names of a list as turtles, each once, in the order given.
bool NamedTurtles(TValue list, std::vector<TValue>& turtles)
{
    for (TValue cell = list; cell != Nil && !IsEmptyList(cell); cell = Cell(cell).Rest) {
        TValue turtle;
        if (!NamedTurtle(Cell(cell).First, turtle))
            return false;
        if (std::find(turtles.begin(), turtles.end(), turtle) == turtles.end())
            turtles.push_back(turtle);
    }
    return true;
}

struct TReorder {
    std::vector<TValue> Below;  // placed beneath the mark's lowest turtle
    std::vector<TValue> Above;  // placed above its highest
    std::vector<TValue> Mark;   // the sublist's turtles; empty for the bottom and top
};

bool ReadReorder(TValue input, TReorder& order)
{
    if (!IsList(input)) {
        TValue turtle;
        if (!NamedTurtle(input, turtle))
            return false;
        order.Below.push_back(turtle);
        return true;
    }
    bool marked = false;
    for (TValue cell = input; cell != Nil && !IsEmptyList(cell); cell = Cell(cell).Rest) {
        const TValue item = Cell(cell).First;
        if (IsList(item)) {
            if (marked) {
                ErrorCode = TwoSublists;
                ErrorDatum = input;
                return false;
            }
            marked = true;
            if (!NamedTurtles(item, order.Mark))
                return false;
            continue;
        }
        TValue turtle;
        if (!NamedTurtle(item, turtle))
            return false;
        std::vector<TValue>& side = marked ? order.Above : order.Below;
        if (std::find(side.begin(), side.end(), turtle) == side.end())
            side.push_back(turtle);
    }
    return true;
}

// Places the turtles in order before the position pos of the list.
void InsertAt(std::vector<TValue>& list, size_t pos, const std::vector<TValue>& turtles)
{
    list.insert(list.begin() + std::ptrdiff_t(pos), turtles.begin(), turtles.end());
}

void Remove(std::vector<TValue>& list, const std::vector<TValue>& turtles)
{
    std::erase_if(list, [&](TValue t) { return std::find(turtles.begin(), turtles.end(), t) != turtles.end(); });
}

// The first and one past the last position of the mark's turtles in list.
std::pair<size_t, size_t> MarkSpan(const std::vector<TValue>& list, const std::vector<TValue>& mark)
{
    size_t low = list.size(), high = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (std::find(mark.begin(), mark.end(), list[i]) != mark.end()) {
            low = std::min(low, i);
            high = i + 1;
        }
    return {low, high};
}

TValue reorder(TTurtleArguments& a)
{
    TReorder order;
    if (!ReadReorder(a.Values[0], order))
        return Nil;
    std::vector<TValue> list;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        list.push_back(t);
    if (list.size() < 2 || (order.Below.empty() && order.Above.empty()))
        return Nil;
    const std::vector<TValue> before = list;
    // A turtle both named and in the mark moves and marks nothing.
    Remove(order.Mark, order.Below);
    Remove(order.Mark, order.Above);
    Remove(order.Below, order.Above);
    Remove(list, order.Below);
    Remove(list, order.Above);
    auto [low, high] = MarkSpan(list, order.Mark);
    const bool bottomAndTop = order.Mark.empty();
    InsertAt(list, bottomAndTop ? 0 : low, order.Below);
    if (!bottomAndTop)
        high += order.Below.size();
    InsertAt(list, bottomAndTop ? list.size() : high, order.Above);
    if (list == before)
        return Nil;
    // Placing a sprite may collect, so the moved ones are known by place.
    std::vector<bool> moved(list.size());
    BeginSceneUpdate();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != before[i]) {
            moved[i] = true;
            EraseSprite(list[i]);
        }
    TurtleList = list.front();
    for (size_t i = 0; i + 1 < list.size(); ++i)
        Turtle(list[i]).Next = list[i + 1];
    Turtle(list.back()).Next = Nil;
    InvalidateToldCache();
    size_t place = 0;
    for (LocalRoot t = TurtleList; t != Nil; t = Turtle(t).Next, ++place)
        if (moved[place])
            PlaceSprite(t);
    FlushSceneUpdate();
    return Nil;
}

}  // namespace

void InstallTurtleOrderPrimitives()
{
    SetTurtleHandler(CodeOf(TPrimitiveCode::Reorder), TTurtleInputs::Value, reorder);
}

}  // namespace kestrando
