"""Array reads and writes: a sieve, an insertion sort and a product of matrices."""


def count_primes(limit):
    composite = []
    for i in range(limit):
        composite.append(0)
    count = 0
    for i in range(2, len(composite)):
        if composite[i] == 0:
            count += 1
            for j in range(2 * i, limit, i):
                composite[j] = 1
    return count


def median(count):
    values = []
    for i in range(count):
        values.append(i * 7919 % 10007)
    for i in range(1, count):
        value = values[i]
        j = i
        while j > 0 and values[j - 1] > value:
            values[j] = values[j - 1]
            j -= 1
        values[j] = value
    return values[count // 2]


def sum_of_square(size):
    matrix = [[(i + 2 * j) % 7 for j in range(size)] for i in range(size)]
    total = 0
    for i in range(size):
        for j in range(size):
            for k in range(size):
                total += matrix[i][k] * matrix[k][j]
    return total


print(count_primes(3000000))
print(median(6000))
print(sum_of_square(220))
