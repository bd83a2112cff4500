-- Table look-ups: counting under keys that are at hand, then under keys that are put together.
local keys = {}
local counts = {}
for i = 1, 5000 do
    keys[i] = "key" .. (i - 1) * 7
    counts[keys[i]] = 0
end
for i = 0, 4999999 do
    local key = keys[i * 31 % 5000 + 1]
    counts[key] = counts[key] + i % 3
end
local total = 0
for i = 0, 999999 do
    local count = counts["key" .. i % 50000]
    if count then total = total + count end
end
print(total)
