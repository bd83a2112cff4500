"""Float arithmetic: the Mandelbrot set, and the distances of its points from the origin."""
import math


def main():
    size = 800
    inside = 0
    distances = 0.0
    for row in range(size):
        for column in range(size):
            cx = 3.0 * column / size - 2.0
            cy = 3.0 * row / size - 1.5
            x = 0.0
            y = 0.0
            i = 0
            while i < 100 and x * x + y * y <= 4.0:
                following = x * x - y * y + cx
                y = 2.0 * x * y + cy
                x = following
                i += 1
            if i == 100:
                inside += 1
            distances += math.sqrt(cx * cx + cy * cy)
    print(inside)
    print("%.3f" % distances)


main()
