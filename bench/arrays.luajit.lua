-- Array reads and writes: a sieve, an insertion sort and a product of matrices.
-- For LuaJIT, which has no integer division: this one divides and rounds down.
local function count_primes(limit)
    local composite = {}
    for i = 1, limit - 1 do composite[i] = 0 end
    local count = 0
    for i = 2, #composite do
        if composite[i] == 0 then
            count = count + 1
            for j = 2 * i, limit - 1, i do composite[j] = 1 end
        end
    end
    return count
end

local function median(count)
    local values = {}
    for i = 1, count do values[i] = (i - 1) * 7919 % 10007 end
    for i = 2, count do
        local value = values[i]
        local j = i
        while j > 1 and values[j - 1] > value do
            values[j] = values[j - 1]
            j = j - 1
        end
        values[j] = value
    end
    return values[math.floor(count / 2) + 1]
end

local function sum_of_square(size)
    local matrix = {}
    for i = 1, size do
        matrix[i] = {}
        for j = 1, size do matrix[i][j] = (i - 1 + 2 * (j - 1)) % 7 end
    end
    local sum = 0
    for i = 1, size do
        for j = 1, size do
            for k = 1, size do sum = sum + matrix[i][k] * matrix[k][j] end
        end
    end
    return sum
end

print(count_primes(3000000))
print(median(6000))
print(sum_of_square(220))
