#!/usr/bin/env python3
"""Prints the expected values of moving_averages_test.cpp by exact rational arithmetic.

Each long double step is rounded to a 64-bit significand and each stored value to a 24-bit
one, both half to even, as on x86-64 with long double and float.
"""
from fractions import Fraction as F

DAYS = 750


def rounded(value, bits):
    value = F(value)
    if value == 0:
        return value
    sign, a = (-1 if value < 0 else 1), abs(value)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while F(2) ** e > a:
        e -= 1
    while F(2) ** (e + 1) <= a:
        e += 1
    scaled = a * F(2) ** (bits - 1 - e)
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > F(1, 2) or (rest == F(1, 2) and whole % 2):
        whole += 1
    return sign * whole / F(2) ** (bits - 1 - e)


def r64(v): return rounded(v, 64)
def r32(v): return rounded(v, 24)
def alpha(n): return r32(r64(F(2, n + 1)))
def beta(n): return r32(r64(1 - alpha(n)))
def add(s, x): return r32(r64(s + x))
def step(e, x, a): return r32(r64(e + r64(r64(x - e) * a)))
def day_before(e, x, a, b): return r32(r64(r64(e - r64(x * a)) / b))


def formula_row(first, base, mult, mod):
    return [F(0) if d < first else F(base + (d * mult) % mod) + F(d % 4, 4) for d in range(DAYS)]


def last_exponential(x, n1, n2):
    f = next(d for d in range(DAYS) if x[d] != 0)
    last = DAYS - 1
    if n1 <= 1:
        s = F(0)
        for d in range(f, f + n2):
            s = add(s, x[d])
        e2 = r32(r64(s / n2))
        for d in range(f + n2, last + 1):
            e2 = step(e2, x[d], alpha(n2))
        return x[last], e2
    s1 = F(0)
    for d in range(f, f + n1):
        s1 = add(s1, x[d])
    s2 = s1
    for d in range(f + n1, f + n2):
        s2 = add(s2, x[d])
    e1, e2 = r32(r64(s1 / n1)), r32(r64(s2 / n2))
    for d in range(f + n1, f + n2):
        e1 = step(e1, x[d], alpha(n1))
    for d in range(f + n2, last + 1):
        e1, e2 = step(e1, x[d], alpha(n1)), step(e2, x[d], alpha(n2))
    return e1, e2


def last_simple(x, n1, n2):
    last, s1 = DAYS - 1, F(0)
    for d in range(last, last - n1, -1):
        s1 = add(s1, x[d])
    s2 = s1
    for d in range(last - n1, last - n2, -1):
        s2 = add(s2, x[d])
    return s1, s2


def hexf(v): return float(v).hex()


if __name__ == "__main__":
    for n in (1, 2, 28, 87, 499):
        print("factors", n, hexf(alpha(n)), hexf(beta(n)))
    for case in [(0, 3, 37, 97, 28, 87), (600, 3, 53, 1009, 1, 20), (400, 3, 29, 16000, 12, 250),
                 (0, 8000, 7919, 8000, 200, 499), (650, 3, 101, 5000, 5, 40),
                 (650, 50, 101, 97, 28, 87), (0, 900, 37, 1009, 1, 40)]:
        x = formula_row(*case[:4])
        print("row", case, *map(hexf, last_exponential(x, *case[4:])), *map(hexf, last_simple(x, *case[4:])))
    for e, x, n in [("0x1.80be0cp+6", 328.25, 57), ("0x1.0d3cc4p+8", 394.25, 60),
                    ("0x1.01acc8p+7", 12.75, 53)]:
        print("day before", n, hexf(day_before(F(float.fromhex(e)), F(x), alpha(n), beta(n))))
