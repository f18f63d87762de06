#pragma once
// The stored-layout reader.
//
// A stored layout describes one form and every component on it, in a text of
// nested objects, one property a line:
//
//   object Form1: TForm1
//     Caption = 'Слежение за временем'
//     Width = 812
//     BorderIcons = [biSystemMenu, biMinimize]
//     Font.Height = -11
//     Menu = MainMenu1
//     OnCreate = FormCreate
//     object Panel1: TPanel
//       Align = alTop
//       Height = 68
//       object Label1: TLabel
//         Left = 33
//         Caption = 'РУБЛИ'
//         Font.Style = [fsBold]
//       end
//       object btn_1: TBitBtn
//         Glyph = 'table_button'
//         OnClick = btn_1Click
//       end
//     end
//   end
//
// - `object Name: TClass` opens a component, `end` closes it. The root object is
//   the form itself (its class is the form class of the published table);
//   every other object is created by its class name, owned by the form, and
//   placed in the object that encloses it (a control in a panel, group box or
//   form; a menu item in a menu or menu item; timers and other components
//   only belong to the form).
// - `Prop = value`, where value is a whole number (-11, 999999), a decimal
//   number (0.5), a 'quoted UTF-8 string' ('' stands for a quote inside), an
//   identifier (alTop, clRed, True, bsSingle, a component's or a handler's
//   name) or a set [fsBold] / []. Dotted names reach a part of a property:
//   Font.Height, Font.Style, Font.Color.
// - Pictures name a registered PNG resource (resources.h): Glyph = 'table_button'.
// - Event properties (OnClick, OnChange, OnTimer, OnCreate, OnClose,
//   OnCloseQuery) name a handler of the published table (published.h).
// - Lines holding only blanks, and lines whose first non-blank is `//`, are ignored.
//
// Properties are applied in the order given; references to components
// (Menu, ActiveControl) are resolved once every component exists. Any error
// (an unknown class, property, identifier, field or handler, a value of the
// wrong kind, a published field that no component filled) raises EReadError
// naming the layout and the line.
//
// Layout files are compiled into the program (ponvik_embed) and registered as
// resources under the form's layout name (TFORM1).

#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/ui/published.h"

namespace ui {

class EReadError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

class TForm;

// Builds the form's components from the layout text (named sourceName in
// messages), binds the published fields and handlers and sets the form's own
// properties. Leaves OnCreate to the caller.
void ReadLayout(TForm* form, const TPublishedTable& table, std::string_view text,
                const std::string& sourceName);

}  // namespace ui
