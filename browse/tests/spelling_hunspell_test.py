"""Check Record against hunspell: the words the session flags in a text, with the speller
over Debian's word list, equal those `hunspell -d en_US -l` lists for the same text (a text
on which the two word lists agree); and with each flagged word replaced by the first
suggestion `hunspell -a` makes, the field's text equals the text with those suggestions put
at the offsets hunspell reports.
usage: spelling_hunspell_test.py browse_spelling_session_tests"""
import os
import subprocess
import sys
import tempfile

TEXT = ("Teh quick brown fox jumpd over the lazzy dog\n"
        "Recieve the mesage today before noon\n"
        "Their accomodation was definately comfortable\n")


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="spell-", dir=os.getcwd()) as scratch:
        text_path = os.path.join(scratch, "text.txt")
        out_path = os.path.join(scratch, "words.txt")
        with open(text_path, "w", encoding="ascii") as f:
            f.write(TEXT)
        env = dict(os.environ, TESSORY_SPELL_TEXT=text_path, TESSORY_SPELL_WORDS_OUT=out_path)
        subprocess.run([program, "--gtest_filter=CheckRecord.FlagsTheWords*"], env=env,
                       check=True, capture_output=True)
        with open(out_path, encoding="ascii") as f:
            ours = f.read().split()
    hunspell = subprocess.run(["hunspell", "-d", "en_US", "-l"], input=TEXT, text=True,
                              capture_output=True, check=True).stdout.split()
    # The record's other fields add their own words after the text's.
    if ours[:len(hunspell)] != hunspell:
        sys.exit("Check Record flags %r\nhunspell flags %r" % (ours, hunspell))
    print("Check Record flags what hunspell flags: %s" % " ".join(hunspell))

    # hunspell's pipe mode: "& word count offset: first, ..." for each word it has
    # suggestions for, offsets within the line; an empty line after each input line.
    piped = subprocess.run(["hunspell", "-d", "en_US", "-a"], input=TEXT, text=True,
                           capture_output=True, check=True).stdout.split("\n")[1:]
    lines = TEXT.split("\n")
    table, places, line = {}, [], 0
    for row in piped:
        if row == "":
            line += 1
        elif row.startswith("& "):
            head, suggestions = row[2:].split(": ", 1)
            word, _, offset = head.split(" ")
            first = suggestions.split(", ")[0]
            table[word] = first
            places.append((line, int(offset), word, first))
    expected = list(lines)
    for line, offset, word, first in sorted(places, reverse=True):
        text = expected[line]
        assert text[offset:offset + len(word)] == word, (text, offset, word)
        expected[line] = text[:offset] + first + text[offset + len(word):]
    expected = "\n".join(expected)
    with tempfile.TemporaryDirectory(prefix="spell-", dir=os.getcwd()) as scratch:
        text_path = os.path.join(scratch, "text.txt")
        table_path = os.path.join(scratch, "table.txt")
        out_path = os.path.join(scratch, "result.txt")
        with open(text_path, "w", encoding="ascii") as f:
            f.write(TEXT)
        with open(table_path, "w", encoding="ascii") as f:
            f.write("".join("%s\t%s\n" % item for item in table.items()))
        env = dict(os.environ, TESSORY_SPELL_TEXT=text_path, TESSORY_SPELL_REPLACEMENTS=table_path,
                   TESSORY_SPELL_RESULT_OUT=out_path)
        subprocess.run([program, "--gtest_filter=CheckRecord.EachFlaggedWordTakesItsReplacement*"],
                       env=env, check=True, capture_output=True)
        with open(out_path, encoding="ascii") as f:
            ours = f.read()
    if ours != expected:
        sys.exit("Check Record replaced into %r\nhunspell's suggestions give %r" % (ours, expected))
    print("Replacements at hunspell's offsets: %r" % ours)


if __name__ == "__main__":
    main()
