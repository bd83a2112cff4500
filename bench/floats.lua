-- Float arithmetic: the Mandelbrot set, and the distances of its points from the origin.
local size = 800
local inside = 0
local distances = 0.0
for row = 0, size - 1 do
    for column = 0, size - 1 do
        local cx = 3.0 * column / size - 2.0
        local cy = 3.0 * row / size - 1.5
        local x = 0.0
        local y = 0.0
        local i = 0
        while i < 100 and x * x + y * y <= 4.0 do
            local next = x * x - y * y + cx
            y = 2.0 * x * y + cy
            x = next
            i = i + 1
        end
        if i == 100 then inside = inside + 1 end
        distances = distances + math.sqrt(cx * cx + cy * cy)
    end
end
print(inside)
print(string.format("%.3f", distances))
