#pragma once
// The published table of a form class: the names by which its stored layout
// reaches the form's fields and handlers.
//
// A form class declares its components as typed pointer fields and its event
// handlers as member functions, and lists them in a static table:
//
//   class TForm1 : public ui::TForm {
//    public:
//     using ui::TForm::TForm;
//     ui::TLabel* Label1 = nullptr;
//     ui::TBitBtn* btn_1 = nullptr;
//     void FormCreate(ui::TObject* Sender);
//     void FormCloseQuery(ui::TObject* Sender, bool& CanClose);
//     void btn_1Click(ui::TObject* Sender);
//     static const ui::TPublishedTable& Published();
//   };
//
//   const ui::TPublishedTable& TForm1::Published() {
//     static const auto table = ui::TPublished<TForm1>("TForm1", "TFORM1")
//         .Field("Label1", &TForm1::Label1)
//         .Field("btn_1", &TForm1::btn_1)
//         .Handler("FormCreate", &TForm1::FormCreate)
//         .Handler("FormCloseQuery", &TForm1::FormCloseQuery)
//         .Handler("btn_1Click", &TForm1::btn_1Click);
//     return table;
//   }
//
// The first argument is the class name that the layout's root object names,
// the second the resource name of the stored layout (see layout.h). The layout
// reader binds every named component to the field of that name (the field's
// class must fit) and every event property to the handler of that name (the
// handler's signature must fit the event); it fails on a component without a
// field, an unknown handler, and a field that no component filled.

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/classes.h"

namespace ui {

class TForm;

class TPublishedTable {
 public:
  struct FieldEntry {
    std::string Name;
    std::string ClassName;
    // Stores c in the form's field; false when c is not of the field's class.
    std::function<bool(TForm* form, TComponent* c)> Bind;
    std::function<bool(const TForm* form)> Bound;
  };
  using NotifyHandler = std::function<void(TForm*, TObject*)>;
  using CloseQueryHandler = std::function<void(TForm*, TObject*, bool&)>;
  using CloseHandler = std::function<void(TForm*, TObject*, TCloseAction&)>;
  struct HandlerEntry {
    std::string Name;
    std::variant<NotifyHandler, CloseQueryHandler, CloseHandler> Call;
  };

  TPublishedTable(std::string className, std::string layoutResource)
      : ClassName(std::move(className)), LayoutResource(std::move(layoutResource)) {}

  const FieldEntry* FindField(const std::string& name) const;
  const HandlerEntry* FindHandler(const std::string& name) const;

  std::string ClassName;
  std::string LayoutResource;
  std::vector<FieldEntry> Fields;
  std::vector<HandlerEntry> Handlers;
};

template <class F>
class TPublished : public TPublishedTable {
 public:
  TPublished(std::string className, std::string layoutResource)
      : TPublishedTable(std::move(className), std::move(layoutResource)) {}

  template <class C>
  TPublished&& Field(const char* name, C* F::*member) && {
    Fields.push_back(FieldEntry{
        name, C::StaticClassName(),
        [member](TForm* form, TComponent* c) {
          C* typed = dynamic_cast<C*>(c);
          if (!typed) return false;
          static_cast<F*>(form)->*member = typed;
          return true;
        },
        [member](const TForm* form) { return static_cast<const F*>(form)->*member != nullptr; }});
    return std::move(*this);
  }
  TPublished&& Handler(const char* name, void (F::*m)(TObject*)) && {
    Handlers.push_back(HandlerEntry{
        name, NotifyHandler([m](TForm* f, TObject* s) { (static_cast<F*>(f)->*m)(s); })});
    return std::move(*this);
  }
  TPublished&& Handler(const char* name, void (F::*m)(TObject*, bool&)) && {
    Handlers.push_back(HandlerEntry{name, CloseQueryHandler([m](TForm* f, TObject* s, bool& b) {
                                      (static_cast<F*>(f)->*m)(s, b);
                                    })});
    return std::move(*this);
  }
  TPublished&& Handler(const char* name, void (F::*m)(TObject*, TCloseAction&)) && {
    Handlers.push_back(HandlerEntry{name, CloseHandler([m](TForm* f, TObject* s, TCloseAction& a) {
                                      (static_cast<F*>(f)->*m)(s, a);
                                    })});
    return std::move(*this);
  }
};

}  // namespace ui
