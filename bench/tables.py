"""Table look-ups: counting under keys that are at hand, then under keys that are put together."""


def main():
    keys = []
    counts = {}
    for i in range(5000):
        keys.append("key" + str(i * 7))
        counts[keys[i]] = 0
    for i in range(5000000):
        key = keys[i * 31 % 5000]
        counts[key] = counts[key] + i % 3
    total = 0
    for i in range(1000000):
        count = counts.get("key" + str(i % 50000))
        if count is not None:
            total += count
    print(total)


main()
