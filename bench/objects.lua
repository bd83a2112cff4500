-- Method calls with short-lived objects.
local Vector = {}
Vector.__index = Vector

function Vector.new(x, y)
    return setmetatable({x = x, y = y}, Vector)
end

function Vector:plus(other)
    return Vector.new((self.x + other.x) % 1000, (self.y + other.y) % 1000)
end

function Vector:dot(other)
    return self.x * other.x + self.y * other.y
end

local position = Vector.new(0, 0)
local checksum = 0
for i = 0, 2999999 do
    local step = Vector.new(i % 7, i % 11)
    position = position:plus(step)
    checksum = (checksum + position:dot(step)) % 1000003
end
print(checksum)
