// A control array of the main window: the elements Name_lbound .. Name_ubound, reached by index
// as Name(i), in the order the window was designed with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "handler.h"

namespace tessaly::shell {

template <class Control>
class ControlArray {
 public:
  ControlArray() = default;
  ControlArray(std::string name, std::vector<Control*> elements, int lbound = 0)
      : name_(std::move(name)), elements_(std::move(elements)), lbound_(lbound) {}

  // The element with this index; InvalidPropertyValue when the array has no such element.
  Control& operator()(int index) const {
    if (!exists(index)) {
      throw InvalidPropertyValue(name_ + "(" + std::to_string(index) + ") does not exist");
    }
    return *elements_[static_cast<std::size_t>(index - lbound_)];
  }

  bool exists(int index) const { return index >= lbound_ && index <= ubound(); }
  int lbound() const { return lbound_; }
  int ubound() const { return lbound_ + count() - 1; }
  int count() const { return static_cast<int>(elements_.size()); }

  // Calls visit(index, element) for every element, lowest index first.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (int index = lbound_; index <= ubound(); ++index) visit(index, (*this)(index));
  }

 private:
  std::string name_;
  std::vector<Control*> elements_;
  int lbound_ = 0;
};

}  // namespace tessaly::shell
