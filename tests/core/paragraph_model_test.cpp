/*
 * Exercises the three lists of the paragraph model, the moves between them and their form in the
 * hold file. Lists are filled, changed and compared as plain text, and a mirror fed by the list's
 * signals shows whether a view would have stayed in step. The two notepads hand sentences to each
 * other, which needs the receiving list open; paragraph breaks are items of their own and follow
 * separate rules. The hold file tests write the lists as consecutive blocks and read such blocks
 * in the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hold_file.h"
#include "core/paragraph_model.h"

namespace {

using vx::ItemList;
using vx::ListRole;
using vx::ParagraphModel;
using Strings = std::vector<std::string>;

// The one-byte text of an item that stands for a paragraph break; at the end of a list it is the
// terminal marker, which several operations put back.
const std::string M = "\xB6";

// A view as the list workspaces keep one: rows rebuilt only from what the
// list announces. After any operation it must show what the list holds.
struct Mirror : QObject {
    // Existing rows are copied before the signals are connected, so a mirror can be put on a
    // filled list. The lambdas say this->list because plain list would name the constructor's
    // parameter, which they do not capture.
    explicit Mirror(ItemList& list) : list(list) {
        for (int i = 0; i < list.count(); ++i) rows.emplace_back(list.text(i), list.picked(i));
        // The new row is read back from the list inside the signal, so the list must already hold
        // the item when it announces it, and must announce one change before making the next.
        connect(&list, &ItemList::inserted, this, [this](int i) {
            rows.insert(rows.begin() + i, {this->list.text(i), this->list.picked(i)});
        });
        connect(&list, &ItemList::removed, this, [this](int i) { rows.erase(rows.begin() + i); });
        connect(&list, &ItemList::changed, this,
                         [this](int i) { rows[std::size_t(i)] = {this->list.text(i), this->list.picked(i)}; });
        // Both ends are included and the number of rows stays as it is: a move from 1 to 4 has to
        // announce at least 1 to 4, since each row between shifts by one.
        connect(&list, &ItemList::rearranged, this, [this](int first, int last) {
            for (int i = first; i <= last; ++i) rows[std::size_t(i)] = {this->list.text(i), this->list.picked(i)};
        });
        connect(&list, &ItemList::cleared, this, [this] { rows.clear(); });
    }
    bool follows() const {
        if (int(rows.size()) != list.count()) return false;
        for (int i = 0; i < list.count(); ++i)
            if (rows[std::size_t(i)].first != list.text(i) || rows[std::size_t(i)].second != list.picked(i))
                return false;
        return true;
    }
    ItemList& list;
    std::vector<std::pair<std::string, int>> rows;
};

void fill(ItemList& list, const Strings& texts) {
    // ASSERT leaves fill and not the calling test, which goes on with a list that is partly
    // filled.
    for (const std::string& t : texts) ASSERT_TRUE(list.append(t)) << t;
}

TEST(ParagraphModelItems, AreStoredTrimmedCutAndNeverEmpty) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;  // empty: not added
    } cases[] = {
        {"blanks around", "  A dog. ", "A dog."},
        {"control characters around", "\t\r\nA dog.\r\n", "A dog."},
        {"inner blanks kept", "A  dog.", "A  dog."},
        {"empty", "", ""},
        {"only blanks", " \t ", ""},
        {"longest", std::string(512, 'x'), std::string(512, 'x')},
        {"cut to the longest", std::string(600, 'y'), std::string(512, 'y')},
        {"cut, then trimmed again", std::string(511, 'z') + "  tail", std::string(511, 'z')},
        {"high bytes kept", "caf\xE9 \xB6", "caf\xE9 \xB6"},
    };
    // The cut comes before the last trim: 511 letters and two blanks are cut at 512, which leaves
    // one blank at the end, and trimming it gives 511.
    for (const Case& c : cases) {
        ItemList list;
        list.append("first");
        const bool added = list.append(c.typed);
        EXPECT_EQ(added, !c.stored.empty()) << c.name;
        EXPECT_EQ(list.count(), added ? 2 : 1) << c.name;
        if (added) {
            EXPECT_EQ(list.text(1), c.stored) << c.name;
        }
        // Editing follows the same rule, and an empty text leaves the item.
        EXPECT_EQ(list.setText(0, c.typed), !c.stored.empty()) << c.name;
        EXPECT_EQ(list.text(0), c.stored.empty() ? "first" : c.stored) << c.name;
    }
}

TEST(ParagraphModelItems, EveryChangeIsAnnouncedSoAViewFollows) {
    ItemList list;
    Mirror view(list);
    fill(list, {"A.", "B.", "C.", M});
    list.insert(0, "Topic.", 1);
    list.insert(99, "End.");  // past the end: appended
    list.setPicked(2, 1);
    list.setText(1, "A, edited.");
    // The list is now Topic, A edited, B, C, marker, End. The target is the index after the item
    // has been taken out, so 1 to 4 puts A behind the marker; then End goes to the front and
    // remove(3) takes out C.
    list.moveItem(1, 4);
    list.moveItem(5, 0);
    list.remove(3);
    list.remove(42);  // out of range: nothing
    EXPECT_TRUE(view.follows());
    EXPECT_EQ(list.texts(), (Strings{"End.", "Topic.", "B.", M, "A, edited."}));
    EXPECT_EQ(list.picked(1), 1);
    EXPECT_EQ(list.picked(2), 1);
    list.clear();
    EXPECT_TRUE(view.follows());
    EXPECT_EQ(list.count(), 0);
}

TEST(ParagraphModelItems, AnItemKeepsItsIdWhereverItMoves) {
    ItemList list;
    fill(list, {"A.", "B.", "C."});
    const quint64 b = list.id(1);
    list.moveItem(1, 2);
    EXPECT_EQ(list.indexOf(b), 2);
    list.remove(0);
    EXPECT_EQ(list.indexOf(b), 1);
    list.remove(1);
    EXPECT_EQ(list.indexOf(b), -1);
    // A new item never takes the id of one that went.
    list.append("D.");
    EXPECT_NE(list.id(list.count() - 1), b);
}

TEST(ParagraphModelItems, MovingCarriesTheItemAndKeepsTheTerminalMarker) {
    struct Case {
        const char* name;
        Strings before;
        int from, to;
        Strings after;
    } cases[] = {
        {"down", {"A", "B", "C", "D"}, 1, 3, {"A", "C", "D", "B"}},
        {"up", {"A", "B", "C"}, 2, 0, {"C", "A", "B"}},
        {"to its own place", {"A", "B"}, 1, 1, {"A", "B"}},
        {"out of range", {"A", "B"}, 0, 5, {"A", "B"}},
        // The terminal marker moved up leaves a paragraph break and a new end.
        {"terminal marker up", {"A", M, "B", M}, 3, 2, {"A", M, M, "B", M}},
        {"inner marker", {"A", M, "B", M}, 1, 0, {M, "A", "B", M}},
        {"past the terminal marker", {"A", "B", M}, 0, 2, {"B", M, "A"}},
    };
    // In the row for the terminal marker moved up, the move gives A, marker, marker, B, and one
    // marker is added behind B. When A goes past the terminal marker none is added: it is moving
    // the terminal marker itself that calls for a new end.
    for (const Case& c : cases) {
        ItemList list;
        Mirror view(list);
        fill(list, c.before);
        list.moveItem(c.from, c.to);
        EXPECT_EQ(list.texts(), c.after) << c.name;
        EXPECT_TRUE(view.follows()) << c.name;
    }
}

TEST(ParagraphModelItems, EndingWithAMarkerOnlyWhereThereIsOne) {
    struct Case {
        Strings before, after;
    } cases[] = {
        {{"A", M, "B"}, {"A", M, "B", M}},
        {{"A", M}, {"A", M}},
        {{"A", "B"}, {"A", "B"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ItemList list;
        fill(list, c.before);
        // One marker is added if the list has a marker somewhere and its last item is not one; a
        // list with none, or an empty one, stays as it is.
        list.endWithMarker();
        EXPECT_EQ(list.texts(), c.after);
    }
}

class Notepads : public ::testing::Test {
protected:
    void SetUp() override {
        for (ItemList* l : {&model.ideas(), &model.sentences(), &model.paragraph()}) l->open();
    }
    ParagraphModel model;
    ItemList& writing = model.sentences();
    ItemList& paragraph = model.paragraph();
};

TEST_F(Notepads, RemoveSendsASentenceToTheOtherNotepadAndDropsAMarker) {
    struct Case {
        const char* name;
        bool fromParagraph;
        Strings paragraphBefore, writingBefore;
        int index;
        Strings paragraphAfter, writingAfter;
    } cases[] = {
        {"sentence from the paragraph", true, {"T.", "A.", "B."}, {"W."}, 1, {"T.", "B."}, {"W.", "A."}},
        {"sentence from the writing notepad", false, {"T."}, {"A.", "B."}, 0, {"T.", "A."}, {"B."}},
        {"inner marker", true, {"A.", M, "B.", M}, {}, 1, {"A.", "B.", M}, {}},
        {"terminal marker comes back", true, {"A.", M, "B.", M}, {}, 3, {"A.", M, "B.", M}, {}},
        {"last sentence before the terminal marker", true, {"A.", M, "B.", M}, {}, 2, {"A.", M, M}, {"B."}},
        {"the only item, a marker", true, {M}, {}, 0, {}, {}},
        {"out of range", true, {"A."}, {}, 3, {"A."}, {}},
    };
    // Taking out the terminal marker at 3 leaves A, marker, B, which still has a break, so a new
    // end is added; a marker that was the sole item leaves no break and the list stays empty.
    for (const Case& c : cases) {
        // Clearing does not close a list, or the transfers below would be refused.
        paragraph.clear();
        writing.clear();
        fill(paragraph, c.paragraphBefore);
        fill(writing, c.writingBefore);
        Mirror pv(paragraph), wv(writing);
        model.removeFromNotepad(c.fromParagraph ? paragraph : writing, c.index);
        EXPECT_EQ(paragraph.texts(), c.paragraphAfter) << c.name;
        EXPECT_EQ(writing.texts(), c.writingAfter) << c.name;
        EXPECT_TRUE(pv.follows() && wv.follows()) << c.name;
    }
}

TEST_F(Notepads, RemoveKeepsASentenceWhileTheOtherNotepadIsNotOpen) {
    fill(writing, {M, "A."});
    // With the other notepad closed the sentence would have nowhere to go, so the removal is
    // refused and not carried out by half.
    paragraph.close();
    model.removeFromNotepad(writing, 1);
    EXPECT_EQ(writing.texts(), (Strings{M, "A."}));
    model.removeFromNotepad(writing, 0);  // a marker needs nowhere to go
    EXPECT_EQ(writing.texts(), Strings{"A."});
    // The ideas are no notepad.
    fill(model.ideas(), {"idea"});
    model.removeFromNotepad(model.ideas(), 0);
    EXPECT_EQ(model.ideas().texts(), Strings{"idea"});
}

TEST_F(Notepads, TakingBackReturnsTheParagraphInReverseDownToTheTopicSentence) {
    fill(paragraph, {"Topic."});
    fill(writing, {"One.", "Two.", "Three."});
    model.ideas().append("x", 1);
    // Whatever way they came, sentences arrive at the end with mark 0.
    ASSERT_TRUE(vx::carryItem(writing, 2, paragraph));
    ASSERT_TRUE(vx::carryItem(writing, 0, paragraph));
    EXPECT_EQ(paragraph.texts(), (Strings{"Topic.", "Three.", "One."}));
    EXPECT_EQ(writing.texts(), Strings{"Two."});
    // The topic sentence at index 0 does not count as taken, so with three items two can go back;
    // each goes to the end of the writing notepad, which reverses them.
    EXPECT_TRUE(model.canTakeBack());
    model.takeBackLast();
    EXPECT_EQ(writing.texts(), (Strings{"Two.", "One."}));
    model.takeBackLast();
    EXPECT_EQ(paragraph.texts(), Strings{"Topic."});
    EXPECT_EQ(writing.texts(), (Strings{"Two.", "One.", "Three."}));
    EXPECT_FALSE(model.canTakeBack());
    // A marker at the end stays where it is.
    paragraph.append(M);
    model.takeBackLast();
    EXPECT_EQ(paragraph.texts(), (Strings{"Topic.", M}));
    paragraph.clear();
    model.takeBackLast();  // nothing to take back: nothing happens
    EXPECT_EQ(writing.count(), 3);
}

TEST_F(Notepads, ACarriedItemArrivesUnpicked) {
    fill(model.ideas(), {"a"});
    model.ideas().setPicked(0, 1);
    ASSERT_TRUE(vx::carryItem(model.ideas(), 0, writing));
    EXPECT_EQ(writing.picked(0), 0);
    EXPECT_FALSE(vx::carryItem(writing, 5, paragraph));
    EXPECT_EQ(writing.count(), 1);
}

TEST_F(Notepads, ClosingEmptiesEveryList) {
    fill(writing, {"A."});
    Mirror view(writing);
    model.closeAll();
    EXPECT_FALSE(model.ideas().isOpen() || writing.isOpen() || paragraph.isOpen());
    EXPECT_EQ(writing.count(), 0);
    EXPECT_TRUE(view.follows());
}

// ---------------------------------------------------------------- hold file

TEST(ParagraphModelHold, TheOpenListsAreTheLeadingBlocks) {
    // In the ideas block a line with the mark follows each text; the other blocks have one line
    // per item. A blank line ends each block, which works because no item can be empty.
    struct Case {
        const char* name;
        bool ideas, sentences, paragraph;
        QByteArray lists;  // what follows the three first lines
    } cases[] = {
        {"none open", false, false, false, ""},
        {"ideas", true, false, false, "Dogs.\r\n1\r\nbark\r\n0\r\n\r\n"},
        {"ideas and sentences", true, true, false, "Dogs.\r\n1\r\nbark\r\n0\r\n\r\nThey bark.\r\n\r\n"},
        {"all three", true, true, true,
         "Dogs.\r\n1\r\nbark\r\n0\r\n\r\nThey bark.\r\n\r\nDogs.\r\n\xB6\r\n\r\n"},
        // A list after one that is not open is no block of the file.
        {"sentences without ideas", false, true, true, ""},
        {"paragraph without sentences", true, false, true, "Dogs.\r\n1\r\nbark\r\n0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        ParagraphModel model;
        for (auto [open, list] : {std::pair{c.ideas, &model.ideas()}, std::pair{c.sentences, &model.sentences()},
                                  std::pair{c.paragraph, &model.paragraph()}})
            if (open) list->open();
        model.ideas().append("Dogs.", 1);
        model.ideas().append("bark", 0);
        model.sentences().append("They bark.");
        model.paragraph().append("Dogs.");
        model.paragraph().append(M);
        vx::HoldData data;
        data.topicFileName = "dogs.thm";
        data.response = "r";
        data.topicSentence = "Dogs.";
        // Lists are taken in the order ideas, sentences, paragraph up to the first closed one: the
        // blocks are told apart by position alone, so a gap would make the paragraph look like the
        // sentences.
        data.takeLists(model);
        EXPECT_EQ(vx::encodeHold(data), QByteArray("dogs.thm\r\nr\r\nDogs.\r\n") + c.lists) << c.name;
    }
}

TEST(ParagraphModelHold, TheReplayFillsTheListsFromTheirBlocks) {
    vx::HoldReader reader(QByteArray("t.thm\r\nr\r\nT.\r\nT.\r\n1\r\n  idea \r\n0\r\n\r\nOne.\r\n\r\nT.\r\n\xB6\r\n\r\n"));
    // The file name, response and topic sentence come first; the reader moves forward, so they
    // must be passed before the blocks, and the blocks read in file order.
    for (int i = 0; i < 3; ++i) reader.readLine();
    ParagraphModel model;
    Mirror ideasView(model.ideas());
    reader.readPreBlock(model.ideas());
    reader.readListBlock(model.sentences());
    reader.readListBlock(model.paragraph());
    EXPECT_EQ(model.ideas().texts(), (Strings{"T.", "idea"}));
    EXPECT_EQ(model.ideas().picked(0), 1);
    EXPECT_EQ(model.ideas().picked(1), 0);
    EXPECT_TRUE(ideasView.follows());
    EXPECT_EQ(model.sentences().texts(), Strings{"One."});
    EXPECT_EQ(model.paragraph().texts(), (Strings{"T.", M}));
}

}  // namespace
