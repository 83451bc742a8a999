#pragma once

// The turtle list in drawing order, lookup by name, the told turtles and the
// tell levels of each and ask.

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"
#include "platform/logo_colours.h"

namespace kestrando {

constexpr unsigned MaxTurtles = 4000;
constexpr size_t TurtleNameLimit = 16;

// The bit of the current tell level; 1 at the outermost level.
extern uint32_t TellMask;
// Head of the cached told chain (linked through NextTold); a protected root.
extern TValue FirstToldTurtle;
// The TellMask the cached chain was built for.
extern uint32_t ToldChainMask;
// Set by every lookup: the turtle before the one found (nil for the head)
// and the 1-based position reached; without a match the last turtle and the
// count plus one.
extern TValue LookupPredecessor;
extern uint32_t LookupPosition;

// Turns a file name into an image of all its phases; unset while the image
// files are not installed, and then a file name changes no shape. Nil with
// ErrorCode set on failure.
extern TValue (*ImageFileLoader)(std::string_view fileName);

std::string TurtleName(TValue turtle);
// The RGB of the pen: PenRgb when PenColour is 255, else the Logo colour.
TColourValue TurtlePenRgb(TValue turtle);

// Case-insensitive exact match; a longer name never matches.
TValue FindTurtle(std::string_view name);
// The name cut to 16 characters.
bool LookupTurtle(std::string_view name, TValue& turtle);
// The value must be a non-empty word (the typed-input errors otherwise).
bool FindTurtleByName(TValue name, TValue& turtle);
// The last shown turtle whose SpriteRect holds the picture point.
TValue TurtleAtPoint(int x, int y);
bool AnyTurtleShown();
unsigned TurtleCount();

// The named turtle, moved to the end of the list (drawn on top), or a new
// copy of the template appended; a scene update is open and the sprite
// erased. Nil with error 30 when a new one would pass the limit.
TValue OpenTurtle(std::string_view name, bool& existed);
// The turtle told at the current level; error 272 inside each or ask.
bool TellTurtleHere(TValue turtle);
// Creates or resets a named turtle; nil with ErrorCode set on failure.
TValue CreateTurtle(std::string_view name, long double homeX, long double homeY, long double homeHeading, bool penDown,
                    bool shown, bool tell, bool phaseFixed, std::string_view shapeText);
// Appends a turtle record read from a project file.
void InsertTurtle(TValue turtle);
// Unlinks a turtle found by the last lookup.
void RemoveTurtle(TValue turtle);
void RemoveAllTurtles();
void CreateFirstTurtle();

TValue ToldTurtles();
// As ToldTurtles; none told is error 32.
bool RequireToldTurtles(TValue& turtle);
void InvalidateToldCache();

// tell (code 178): the inputs on the value stack.
void tell(uint8_t count, bool fromAsk);
// eraseturtle (code 222).
void eraseturtle(uint8_t count);

// The levels of each and ask.
void EnterEach();
uint32_t NextEach();
void LeaveTellLevel();
// The evaluator's side of ask and each.
bool EnterAskLevel(TValue names);
bool EnterEachLevel(bool& told);
bool NextEachTurtle();

// Keeps TintCache in step with Shape.
void UpdateTintCache(TValue turtle);

}  // namespace kestrando
