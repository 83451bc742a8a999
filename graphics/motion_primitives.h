#pragma once

// Motion, heading and pen primitives of the told turtles. Commands with no
// turtle told do nothing; queries then fail with error 32.

#include <cstdint>

#include "interpreter/base/heap_value.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// Degrees to radians as the movement computes them.
constexpr long double MovementRadians = 0.01745329252L;

void forward(const TNumberBuffer& distance);
void back(const TNumberBuffer& distance);
void left(const TNumberBuffer& angle);
void right(const TNumberBuffer& angle);
void setheading(const TNumberBuffer& angle);
TValue heading();
void setxy(const TNumberBuffer& x, const TNumberBuffer& y);
void setx(const TNumberBuffer& x);
void sety(const TNumberBuffer& y);
void setpos(TValue point);
void home();
TValue pos();
TValue xcor();
TValue ycor();
// PenState 0 up, 1 down, 2 reverse, 3 erase.
void SetPenState(uint8_t state);
// Pops its input.
void setpencolour();
TValue pencolour();
// Pops its input.
void setpenwidth();
TValue shownp();
void setshape(TValue shape);
TValue who();

}  // namespace kestrando
