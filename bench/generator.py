"""A generator."""


def numbers(seed):
    value = seed
    while True:
        value = (value * 75 + 74) % 65537
        yield value


def main():
    source = numbers(1)
    total = 0
    for _ in range(10000000):
        total = (total + next(source)) % 1000003
    print(total)


main()
