"""Check Record against hunspell: the words the session flags in a text, with the speller
over Debian's word list, equal those `hunspell -d en_US -l` lists for the same text (a text
on which the two word lists agree).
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


if __name__ == "__main__":
    main()
