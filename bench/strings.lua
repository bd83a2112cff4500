-- String building and scanning. Appending to a Lua string copies it, so the text is built from a table.
local function build(words)
    local parts = {}
    for i = 0, words - 1 do
        parts[#parts + 1] = "word"
        parts[#parts + 1] = tostring(i % 1000)
        parts[#parts + 1] = " "
    end
    return table.concat(parts)
end

local function count_digits(text)
    local digits = 0
    for i = 1, #text do
        local c = text:byte(i)
        if c >= 48 and c <= 57 then digits = digits + 1 end
    end
    return digits
end

local function count_word(text, word)
    local count = 0
    local start = 1
    local stop = text:find(" ", start, true)
    while stop do
        if text:sub(start, stop - 1) == word then count = count + 1 end
        start = stop + 1
        stop = text:find(" ", start, true)
    end
    return count
end

local text = build(1500000)
print(count_digits(text))
print(count_word(text, "word42"))
