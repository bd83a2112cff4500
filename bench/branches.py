"""An integer loop with branches: the longest Collatz chain that stays below a bound."""


def main():
    longest = 0
    total = 0
    for start in range(1, 300000):
        n = start
        steps = 0
        while n != 1 and n < 500000000:
            if n % 2 == 0:
                n = n // 2
            else:
                n = 3 * n + 1
            steps += 1
        if steps > longest:
            longest = steps
        total += steps
    print(longest)
    print(total)


main()
