#pragma once
// The property storage of a form: keeps the properties that the form's
// SessionProperties names ("cbxOkrugl.Checked;FirstTarif.Value") in an XML
// file. It restores them when the form is first shown, before it becomes
// visible, and saves them among the form's close handlers, after OnClose.
// A failure of either is raised to the caller.

#include <string>

#include "platform/ui/classes.h"

namespace ui {

class TForm;

class TXMLPropStorage : public TComponent {
 public:
  UI_CLASS_NAME(TXMLPropStorage)
  explicit TXMLPropStorage(TComponent* AOwner);

  std::string GetFileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  Prop<TXMLPropStorage, std::string, &TXMLPropStorage::GetFileName, &TXMLPropStorage::SetFileName>
      FileName{this};

  void Restore();
  void Save();

  void Loaded() override;

 private:
  TForm* Form() const;
  std::string fileName_;
};

}  // namespace ui
