-- A coroutine as generator.
local function numbers(seed)
    return coroutine.wrap(function()
        local value = seed
        while true do
            value = (value * 75 + 74) % 65537
            coroutine.yield(value)
        end
    end)
end

local next = numbers(1)
local sum = 0
for _ = 1, 10000000 do sum = (sum + next()) % 1000003 end
print(sum)
