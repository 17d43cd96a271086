/*
 * Keeps the lesson's three lists in memory and announces changes to their items after making them,
 * so a slot that reads the list sees the new state. Text enters a list through insert or setText,
 * which both pass it through storedItemText and refuse an empty result. ParagraphModel builds its
 * moves between lists from these same operations, so one move reaches the views as several
 * signals, such as inserted on the target and then removed on the source. Positions can shift with
 * an edit, while ids stay with their items.
 */
#include "core/paragraph_model.h"

#include <algorithm>

#include "core/text.h"

namespace vx {

namespace {

// The casts make bytes compare as 0 to 255; with a signed char the marker byte 0xB6 would be
// negative and be trimmed away.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string storedItemText(const std::string& text) {
    std::string t = trimmed(text);
    // The cut can land just after a blank, so the ends are trimmed again: 511 letters, a space and
    // another word are stored as the 511 letters.
    if (t.size() > MaxItemLength) t = trimmed(t.substr(0, MaxItemLength));
    return t;
}

bool isParagraphMarkerText(const std::string& text) {
    return text.size() == 1 && static_cast<unsigned char>(text[0]) == ParagraphMarkerByte;
}

std::string paragraphMarkerText() { return std::string(1, static_cast<char>(ParagraphMarkerByte)); }

// ---------------------------------------------------------------- ItemList

ItemList::ItemList(ListRole role, ParagraphModel* model)
    : QObject(model), role_(role), model_(model), open_(role == ListRole::Loose) {}

void ItemList::open() { open_ = true; }

// The items go before the flag changes, so a slot on cleared still finds the list open.
void ItemList::close() {
    clear();
    open_ = role_ == ListRole::Loose;
}

std::vector<std::string> ItemList::texts() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const ListItem& item : items_) out.push_back(item.text);
    return out;
}

std::string ItemList::text(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)].text : std::string();
}

int ItemList::picked(int index) const { return index >= 0 && index < count() ? items_[std::size_t(index)].picked : 0; }

quint64 ItemList::id(int index) const { return index >= 0 && index < count() ? items_[std::size_t(index)].id : 0; }

bool ItemList::isMarker(int index) const { return index >= 0 && index < count() && isParagraphMarkerText(text(index)); }

bool ItemList::hasMarker() const {
    return std::any_of(items_.begin(), items_.end(), [](const ListItem& i) { return isParagraphMarkerText(i.text); });
}

bool ItemList::endsWithMarker() const { return isMarker(count() - 1); }

int ItemList::indexOf(quint64 id) const {
    for (int i = 0; i < count(); ++i)
        if (items_[std::size_t(i)].id == id) return i;
    return -1;
}

bool ItemList::append(const std::string& text, int picked) { return insert(count(), text, picked); }

bool ItemList::insert(int index, const std::string& text, int picked) {
    std::string t = storedItemText(text);
    if (t.empty()) return false;
    index = std::clamp(index, 0, count());
    // Ids start at 1 and keep counting after clear, so 0 from id() means no such item and a late
    // answer never matches a newer item.
    items_.insert(items_.begin() + index, ListItem{std::move(t), picked, ++lastId_});
    emit inserted(index);
    return true;
}

void ItemList::remove(int index) {
    if (index < 0 || index >= count()) return;
    items_.erase(items_.begin() + index);
    emit removed(index);
}

bool ItemList::setText(int index, const std::string& text) {
    if (index < 0 || index >= count()) return false;
    std::string t = storedItemText(text);
    if (t.empty()) return false;
    items_[std::size_t(index)].text = std::move(t);
    emit changed(index);
    return true;
}

void ItemList::setPicked(int index, int picked) {
    if (index < 0 || index >= count()) return;
    items_[std::size_t(index)].picked = picked;
    emit changed(index);
}

void ItemList::moveItem(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    const bool wasTerminal = from == count() - 1 && isMarker(from);
    if (from < to) std::rotate(items_.begin() + from, items_.begin() + from + 1, items_.begin() + to + 1);
    else std::rotate(items_.begin() + to, items_.begin() + from, items_.begin() + from + 1);
    emit rearranged(std::min(from, to), std::max(from, to));
    // Moving the last marker of {A, B, marker} from 2 to 0 gives {marker, A, B}; B now ends the
    // list, so a new marker follows it. If another marker slid into the last place, as with {A,
    // marker, marker}, none is added.
    if (wasTerminal && !isMarker(from)) append(paragraphMarkerText());
}

void ItemList::endWithMarker() {
    if (hasMarker() && !endsWithMarker()) append(paragraphMarkerText());
}

void ItemList::clear() {
    if (items_.empty()) return;
    items_.clear();
    emit cleared();
}

bool carryItem(ItemList& from, int index, ItemList& to) {
    if (index < 0 || index >= from.count()) return false;
    // The copy arrives first: a view of the target shows the sentence
    // before the source's view lets it go.
    if (!to.append(from.text(index), 0)) return false;
    from.remove(index);
    return true;
}

// ---------------------------------------------------------------- ParagraphModel

ParagraphModel::ParagraphModel()
    : ideas_(ListRole::Ideas, this), sentences_(ListRole::Sentences, this), paragraph_(ListRole::Paragraph, this) {}

// Points into the model, which owns the lists; a caller must not delete the result and must expect
// null for Loose.
ItemList* ParagraphModel::list(ListRole role) {
    switch (role) {
    case ListRole::Ideas: return &ideas_;
    case ListRole::Sentences: return &sentences_;
    case ListRole::Paragraph: return &paragraph_;
    case ListRole::Loose: break;
    }
    return nullptr;
}

ItemList* ParagraphModel::otherNotepad(const ItemList& list) {
    ItemList* other = nullptr;
    if (&list == &sentences_) other = &paragraph_;
    else if (&list == &paragraph_) other = &sentences_;
    return other && other->isOpen() ? other : nullptr;
}

void ParagraphModel::removeFromNotepad(ItemList& list, int index) {
    if (list.model() != this || index < 0 || index >= list.count()) return;
    ItemList* other = otherNotepad(list);
    const bool marker = list.isMarker(index);
    // Without the other notepad a sentence would be lost on its way.
    if (!marker && !other) return;
    // Noted before the removal, because afterwards the old ending can no longer be seen. Removing
    // the marker of {A, marker} leaves {A}, which gets a new marker; removing a lone marker leaves
    // an empty list, which stays empty.
    const bool endedWithMarker = list.endsWithMarker();
    if (marker) list.remove(index);
    else carryItem(list, index, *other);
    // A list left empty has no marker to end with.
    if (endedWithMarker && list.count() > 0 && !list.endsWithMarker()) list.append(paragraphMarkerText());
}

void ParagraphModel::takeBackLast() {
    if (!paragraph_.isOpen() || paragraph_.count() == 0) return;
    const int last = paragraph_.count() - 1;
    // Paragraph markers never travel to the other notepad.
    if (!paragraph_.isMarker(last)) carryItem(paragraph_, last, sentences_);
}

bool ParagraphModel::canTakeBack() const { return paragraph_.isOpen() && paragraph_.count() > 1; }

void ParagraphModel::closeAll() {
    ideas_.close();
    sentences_.close();
    paragraph_.close();
}

}  // namespace vx
