"""String building and scanning."""


def build(words):
    text = ""
    for i in range(words):
        text += "word"
        text += str(i % 1000)
        text += " "
    return text


def count_digits(text):
    digits = 0
    for c in text:
        if "0" <= c <= "9":
            digits += 1
    return digits


def count_word(text, word):
    count = 0
    start = 0
    end = text.find(" ", start)
    while end >= 0:
        if text[start:end] == word:
            count += 1
        start = end + 1
        end = text.find(" ", start)
    return count


def main():
    text = build(1500000)
    print(count_digits(text))
    print(count_word(text, "word42"))


main()
