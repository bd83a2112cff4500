"""Method calls with short-lived objects."""


class Vector:
    def __init__(self, x, y):
        self.x = x
        self.y = y

    def plus(self, other):
        return Vector((self.x + other.x) % 1000, (self.y + other.y) % 1000)

    def dot(self, other):
        return self.x * other.x + self.y * other.y


def main():
    position = Vector(0, 0)
    checksum = 0
    for i in range(3000000):
        step = Vector(i % 7, i % 11)
        position = position.plus(step)
        checksum = (checksum + position.dot(step)) % 1000003
    print(checksum)


main()
