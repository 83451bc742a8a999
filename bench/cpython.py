"""Times, in-process with CPython, the loops of the Logo programs of the same name in programs/.

Prints one line per program: its name and its seconds. Usage: python3 bench/cpython.py [pattern]
"""

import os
import sys
import time


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def bench_fib():
    fib(25)


def bench_loop():
    x = 0
    for repcount in range(1, 1000001):
        x = x + repcount * 2


# Persistent lists as in Logo: a list is None or a (first, butfirst) pair.
def fput(item, rest):
    return (item, rest)


def lput(item, items):
    firsts = []
    while items is not None:
        firsts.append(items[0])
        items = items[1]
    result = (item, None)
    for first in reversed(firsts):
        result = (first, result)
    return result


def count(items):
    n = 0
    while items is not None:
        n += 1
        items = items[1]
    return n


def bench_list_building():
    items = None
    for repcount in range(1, 100001):
        items = fput(repcount, items)
    count(items)
    items = None
    for repcount in range(1, 5001):
        items = lput(repcount, items)
    count(items)


def bench_fput_large():
    items = None
    for repcount in range(1, 2000001):
        items = fput(repcount, items)
    count(items)


def bench_turtle_hidden():
    import turtle

    turtle.tracer(0)
    turtle.hideturtle()
    for _ in range(100000):
        turtle.forward(1)
        turtle.right(1)
    turtle.update()


BENCHMARKS = {
    "fib": bench_fib,
    "loop": bench_loop,
    "list_building": bench_list_building,
    "fput_large": bench_fput_large,
    "turtle_hidden": bench_turtle_hidden,
}

# Python's turtle draws on a Tk window: without a display it cannot run.
NEEDS_DISPLAY = {"turtle_hidden"}


def main():
    pattern = sys.argv[1] if len(sys.argv) > 1 else ""
    for name, run in BENCHMARKS.items():
        if pattern not in name:
            continue
        if name in NEEDS_DISPLAY and not os.environ.get("DISPLAY"):
            continue
        start = time.perf_counter()
        run()
        print(f"{name} {time.perf_counter() - start:.3f}")


main()
