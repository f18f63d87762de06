#pragma once
// The form's property storage: restores the properties that a form's
// SessionProperties names from an XML settings file and saves them back.

#include <functional>
#include <string>
#include <vector>

namespace xml {

// One stored property of a control, as the storage sees it.
class StoredProperty {
 public:
  virtual ~StoredProperty() = default;
  virtual bool IsBoolean() const = 0;  // a check box's Checked; otherwise a float Value
  virtual bool GetBoolean() const = 0;
  virtual void SetBoolean(bool value) = 0;
  virtual double GetFloat() const = 0;
  virtual void SetFloat(long double value) = 0;  // the control limits it to its range
};

// Finds the property named by one entry "Component.Property"; nullptr when there is none.
using PropertyResolver =
    std::function<StoredProperty*(const std::string& component, const std::string& property)>;

// The settings stand on the element reached from the root CONFIG by path, one
// attribute Component_Property for each entry of the ";"-separated list.
class SessionStorage {
 public:
  // fileName "./session"; path the owners' element names below the root, {"TApplication", "Form1"}.
  SessionStorage(std::string fileName, std::vector<std::string> path);

  // Sets each property from the file; a setting that cannot be read keeps its
  // value. A missing file changes nothing and creates nothing.
  void Restore(const std::string& sessionProperties, const PropertyResolver& resolve);
  // Reads the file afresh and rewrites it, whole, only when one of the
  // settings is missing or holds another text than the current value's.
  void Save(const std::string& sessionProperties, const PropertyResolver& resolve);

 private:
  std::string fileName_;
  std::vector<std::string> path_;
};

}  // namespace xml
