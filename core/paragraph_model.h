#pragma once
// The paragraph a student builds, as three lists: the ideas (each with its
// Picked mark), the sentences written about them, and the paragraph itself,
// its sentences in order with paragraph markers (the single byte 0xB6)
// between its paragraphs. The list workspaces show these lists; whatever the
// student or a lesson step does to them goes through the operations here,
// and each change is announced so that the views follow.
#include <QObject>
#include <QtGlobal>
#include <string>
#include <vector>

namespace vx {

class ParagraphModel;

// Longest item text: the input boxes' limit.
constexpr std::size_t MaxItemLength = 512;

// An item as a list keeps it: single-byte text, trimmed, never empty.
struct ListItem {
    std::string text;
    // 1 for an idea already written about (and the topic sentence at the
    // top of the ideas); 0 otherwise. An item carried to another list
    // arrives with 0.
    int picked = 0;
    // Names the item while it stays in its list, wherever it moves, so an
    // answer that comes back late finds the very item it was asked about.
    quint64 id = 0;
};

// The text an item is stored with: blanks and control characters off both
// ends, then cut to MaxItemLength (and trimmed again). Empty when nothing
// is left, which a list never takes.
std::string storedItemText(const std::string& text);
bool isParagraphMarkerText(const std::string& text);
// The marker item's text.
std::string paragraphMarkerText();

enum class ListRole { Ideas, Sentences, Paragraph, Loose };

// One list. The lists of a ParagraphModel exist while the lesson has shown
// them (open); a Loose list belongs to no model (a workspace on its own).
class ItemList : public QObject {
    Q_OBJECT
public:
    explicit ItemList(ListRole role = ListRole::Loose, ParagraphModel* model = nullptr);

    ListRole role() const { return role_; }
    // The model this list is part of; null for a loose list.
    ParagraphModel* model() const { return model_; }

    // Opened by the lesson step that first shows the list; closing empties
    // it. A loose list is always open.
    bool isOpen() const { return open_; }
    void open();
    void close();

    int count() const { return int(items_.size()); }
    const std::vector<ListItem>& items() const { return items_; }
    std::vector<std::string> texts() const;
    // Out of range: an empty text and mark 0.
    std::string text(int index) const;
    int picked(int index) const;
    quint64 id(int index) const;
    bool isMarker(int index) const;
    bool hasMarker() const;
    bool endsWithMarker() const;
    // -1 when no item of the list has that id.
    int indexOf(quint64 id) const;

    // Empty or all-blank texts are not added. True when added.
    bool append(const std::string& text, int picked = 0);
    bool insert(int index, const std::string& text, int picked = 0);
    void remove(int index);
    // Keeps the mark; an empty text changes nothing. True when changed.
    bool setText(int index, const std::string& text);
    void setPicked(int index, int picked);
    // Carries the item at `from` to `to`; the items between shift one place
    // towards `from`. Moving the terminal marker (the marker that ends the
    // list) leaves a paragraph break where it lands and a new terminal
    // marker.
    void moveItem(int from, int to);
    // A list holding a marker ends with one while the student edits it.
    void endWithMarker();
    void clear();

signals:
    void inserted(int index);
    void removed(int index);
    // Text or mark of the item at `index`.
    void changed(int index);
    // The items from `first` to `last` took new places among themselves.
    void rearranged(int first, int last);
    void cleared();

private:
    ListRole role_;
    ParagraphModel* model_;
    bool open_;
    std::vector<ListItem> items_;
    quint64 lastId_ = 0;
};

// Carries the item at `index` of `from` to the end of `to` with mark 0.
// Markers never travel. True when carried.
bool carryItem(ItemList& from, int index, ItemList& to);

class ParagraphModel : public QObject {
    Q_OBJECT
public:
    ParagraphModel();

    ItemList& ideas() { return ideas_; }
    ItemList& sentences() { return sentences_; }
    ItemList& paragraph() { return paragraph_; }
    const ItemList& ideas() const { return ideas_; }
    const ItemList& sentences() const { return sentences_; }
    const ItemList& paragraph() const { return paragraph_; }
    ItemList* list(ListRole role);

    // The notepad a Remove in `list` sends its sentences to: the sentences'
    // for the paragraph and the other way round; null for the ideas, or
    // while that notepad is not open.
    ItemList* otherNotepad(const ItemList& list);

    // Remove in a notepad: a sentence goes to the end of the other notepad
    // (and stays where it is while that notepad is not open), a marker is
    // dropped; the terminal marker cannot be removed: removing it brings it
    // back, unless the list is left empty.
    void removeFromNotepad(ItemList& list, int index);
    // Undo of the moves into the paragraph: its last item goes back to the
    // end of the sentences, unless it is a marker.
    void takeBackLast();
    // The paragraph holds more than its first item (the topic sentence):
    // there is something left to take back.
    bool canTakeBack() const;
    // Every list closed and empty (a new topic, the end of the lesson).
    void closeAll();

private:
    ItemList ideas_;
    ItemList sentences_;
    ItemList paragraph_;
};

}  // namespace vx
