-- An integer loop with branches: the longest Collatz chain that stays below a bound.
-- For LuaJIT, which has no integer division: this one divides and rounds down.
local longest = 0
local total = 0
for start = 1, 299999 do
    local n = start
    local steps = 0
    while n ~= 1 and n < 500000000 do
        if n % 2 == 0 then
            n = math.floor(n / 2)
        else
            n = 3 * n + 1
        end
        steps = steps + 1
    end
    if steps > longest then longest = steps end
    total = total + steps
end
print(longest)
print(total)
