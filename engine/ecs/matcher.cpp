/*
 * Builds matchers from three index sets and derives from them all that a test or lookup needs.
 * Methods that change a set work on a new matcher or a copy and finish with Update(), which sorts
 * the sets and recomputes the masks, the merged index list and the hash. Equality compares the
 * sorted sets, so skipping Update() after a change would break both matching and lookup. Names
 * affect only the text.
 */
#include "engine/ecs/matcher.h"

#include <algorithm>

#include "engine/ecs/entity.h"

namespace engine::ecs {

namespace {

void SortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The indices of `v` that a mask can hold; true when every index fitted.
bool MaskOf(const std::vector<int>& v, ComponentMask& mask) {
  mask.Clear();
  bool all = true;
  for (int i : v) {
    if (i >= 0 && i < kMaxComponents) {
      mask.Set(i);
    } else {
      all = false;
    }
  }
  return all;
}

// Depends on element order, so the sets must be sorted first. The closing step changes the seed
// even for an empty set, which helps to tell index 1 under all-of from index 1 under any-of.
std::size_t HashOf(const std::vector<int>& v, std::size_t seed) {
  for (int i : v) seed = seed * 1000003u ^ static_cast<std::size_t>(i + 1);
  return seed * 31u + v.size();
}

void AppendPart(std::string& text, const char* label, const std::vector<int>& indices,
                const Matcher::Names* names) {
  if (indices.empty()) return;
  if (!text.empty()) text += ".";
  text += label;
  text += "(";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i > 0) text += ", ";
    const int index = indices[i];
    // An index outside the table prints as a number: with names {A, B}, the all-of set 1, 7 gives
    // "AllOf(B, 7)".
    if (names != nullptr && index >= 0 && index < static_cast<int>(names->size())) {
      text += (*names)[static_cast<std::size_t>(index)];
    } else {
      text += std::to_string(index);
    }
  }
  text += ")";
}

}  // namespace

// Reads each part's merged list, so even a part's none-of indices land in the new set. Duplicates
// stay until Update() removes them.
std::vector<int> Matcher::Merge(std::initializer_list<Matcher> matchers) {
  std::vector<int> merged;
  for (const Matcher& m : matchers)
    merged.insert(merged.end(), m.indices_.begin(), m.indices_.end());
  return merged;
}

const Matcher::Names* Matcher::NamesOf(std::initializer_list<Matcher> matchers) {
  for (const Matcher& m : matchers) {
    if (m.names_ != nullptr) return m.names_;
  }
  return nullptr;
}

void Matcher::Update() {
  SortUnique(allOf_);
  SortUnique(anyOf_);
  SortUnique(noneOf_);
  indices_.clear();
  indices_.insert(indices_.end(), allOf_.begin(), allOf_.end());
  indices_.insert(indices_.end(), anyOf_.begin(), anyOf_.end());
  indices_.insert(indices_.end(), noneOf_.begin(), noneOf_.end());
  SortUnique(indices_);
  // An any-of set holding only indices that do not fit also never matches, since the set is not
  // empty but its mask is. In the none-of set such an index has no effect.
  unmatchable_ = !MaskOf(allOf_, allMask_);
  MaskOf(anyOf_, anyMask_);
  MaskOf(noneOf_, noneMask_);
  hash_ = HashOf(noneOf_, HashOf(anyOf_, HashOf(allOf_, 17u)));
}

Matcher Matcher::AllOf(std::vector<int> indices) {
  Matcher m;
  m.allOf_ = std::move(indices);
  m.Update();
  return m;
}

Matcher Matcher::AllOf(std::initializer_list<Matcher> matchers) {
  Matcher m = AllOf(Merge(matchers));
  m.names_ = NamesOf(matchers);
  return m;
}

Matcher Matcher::AnyOf(std::vector<int> indices) {
  Matcher m;
  m.anyOf_ = std::move(indices);
  m.Update();
  return m;
}

Matcher Matcher::AnyOf(std::initializer_list<Matcher> matchers) {
  Matcher m = AnyOf(Merge(matchers));
  m.names_ = NamesOf(matchers);
  return m;
}

Matcher Matcher::AndAnyOf(std::vector<int> indices) const {
  Matcher m = *this;
  // Extends the existing any-of set instead of adding a second condition: {A} and then {B} accepts
  // an entity with either one.
  m.anyOf_.insert(m.anyOf_.end(), indices.begin(), indices.end());
  m.Update();
  return m;
}

Matcher Matcher::AndAnyOf(std::initializer_list<Matcher> matchers) const {
  Matcher m = AndAnyOf(Merge(matchers));
  // A table already carried wins; the parts supply one only when there is none.
  if (m.names_ == nullptr) m.names_ = NamesOf(matchers);
  return m;
}

Matcher Matcher::NoneOf(std::vector<int> indices) const {
  Matcher m = *this;
  m.noneOf_.insert(m.noneOf_.end(), indices.begin(), indices.end());
  m.Update();
  return m;
}

Matcher Matcher::NoneOf(std::initializer_list<Matcher> matchers) const {
  Matcher m = NoneOf(Merge(matchers));
  if (m.names_ == nullptr) m.names_ = NamesOf(matchers);
  return m;
}

Matcher Matcher::WithNames(const Names* names) const {
  Matcher m = *this;
  m.names_ = names;
  return m;
}

bool Matcher::Matches(const Entity& entity) const {
  return Matches(entity.componentMask());
}

std::string Matcher::ToString() const {
  std::string text;
  AppendPart(text, "AllOf", allOf_, names_);
  AppendPart(text, "AnyOf", anyOf_, names_);
  AppendPart(text, "NoneOf", noneOf_, names_);
  return text;
}

}  // namespace engine::ecs
