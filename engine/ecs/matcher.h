#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ecs/component_mask.h"

namespace engine::ecs {

class Entity;

// A condition over an entity's component indices: all of a set, any of a set, none of a set.
// Matchers are values; equal matchers (same three index sets, whatever their order of writing)
// select the same group of a context. A matcher may carry its context's component-name table,
// which only its text uses: "AllOf(Position, Speed)", "AllOf(A).AnyOf(B, C).NoneOf(D)".
//
// Combining matchers (AllOf(matchers)) merges every index the parts mention into the new set.
class Matcher {
 public:
  using Names = std::vector<std::string>;

  Matcher() = default;

  static Matcher AllOf(std::initializer_list<int> indices) {
    return AllOf(std::vector<int>(indices));
  }
  static Matcher AllOf(std::vector<int> indices);
  static Matcher AllOf(std::initializer_list<Matcher> matchers);
  static Matcher AnyOf(std::initializer_list<int> indices) {
    return AnyOf(std::vector<int>(indices));
  }
  static Matcher AnyOf(std::vector<int> indices);
  static Matcher AnyOf(std::initializer_list<Matcher> matchers);

  // Chaining: Matcher::AllOf({a}).AnyOf({b, c}).NoneOf({d}).
  Matcher AndAnyOf(std::vector<int> indices) const;
  Matcher AndAnyOf(std::initializer_list<Matcher> matchers) const;
  Matcher NoneOf(std::vector<int> indices) const;
  Matcher NoneOf(std::initializer_list<Matcher> matchers) const;

  // `names` must outlive the matcher (a lookup's static table).
  Matcher WithNames(const Names* names) const;
  const Names* names() const { return names_; }

  bool Matches(const Entity& entity) const;
  // The same test on an entity's component mask.
  bool Matches(const ComponentMask& components) const {
    return !unmatchable_ && components.ContainsAll(allMask_) &&
           (anyOf_.empty() || components.Intersects(anyMask_)) &&
           !components.Intersects(noneMask_);
  }

  const std::vector<int>& allOfIndices() const { return allOf_; }
  const std::vector<int>& anyOfIndices() const { return anyOf_; }
  const std::vector<int>& noneOfIndices() const { return noneOf_; }
  // Every index mentioned, sorted: the components whose changes can change the match.
  const std::vector<int>& indices() const { return indices_; }

  std::string ToString() const;
  std::size_t hash() const { return hash_; }
  bool operator==(const Matcher& other) const {
    return allOf_ == other.allOf_ && anyOf_ == other.anyOf_ && noneOf_ == other.noneOf_;
  }

 private:
  static std::vector<int> Merge(std::initializer_list<Matcher> matchers);
  static const Names* NamesOf(std::initializer_list<Matcher> matchers);
  void Update();

  std::vector<int> allOf_;
  std::vector<int> anyOf_;
  std::vector<int> noneOf_;
  std::vector<int> indices_;
  // The three sets as masks; an all-of index no entity can have makes the matcher unmatchable.
  ComponentMask allMask_;
  ComponentMask anyMask_;
  ComponentMask noneMask_;
  bool unmatchable_ = false;
  const Names* names_ = nullptr;
  std::size_t hash_ = 0;
};

struct MatcherHash {
  std::size_t operator()(const Matcher& m) const { return m.hash(); }
};

}  // namespace engine::ecs
