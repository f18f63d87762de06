/*
 * Reads a text form layout into a live form in two passes. Parser turns the lines into a tree of
 * Nodes built from "object Name: TClass" headers, "Property = value" lines, nested objects and
 * "end", and reports errors as EReadError with the source name and line. Reader then checks the
 * root against the published table and creates each child through the Classes() factories. It
 * binds each child to its published field, places it in its container and applies its properties.
 * References to other components are kept as fixups that run once every component exists. Last
 * come the published-field check, the clearing of loading flags, the Loaded calls and alignment.
 */
#include "platform/ui/layout.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/propstorage.h"
#include "platform/ui/spin.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timers.h"

namespace ui {
namespace {

// ------------------------------------------------------------------ parsing

struct Value {
  // An Int value also fills f, so a property that wants a float accepts a whole number such as 3.
  enum Kind { Int, Float, String, Ident, Set } kind = Int;
  long long i = 0;
  double f = 0;
  std::string s;  // string text or identifier
  std::vector<std::string> set;
};

struct Property {
  std::string name;
  Value value;
  // The line is kept with each property so that errors raised later by Reader point at the
  // property's own line.
  int line;
};

struct Node {
  std::string name, cls;
  int line = 0;
  std::vector<Property> props;
  std::vector<std::unique_ptr<Node>> children;
};

class Parser {
 public:
  Parser(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

  // The stack holds the open objects. Each "object" line is added to the innermost open one and
  // then pushed, and "end" pops it. Only the first object may open with an empty stack.
  std::unique_ptr<Node> Parse() {
    std::vector<Node*> stack;
    std::unique_ptr<Node> root;
    while (NextLine()) {
      std::string_view l = line_;
      // Lines arrive already trimmed, so indentation does not matter. Blank lines and lines
      // starting with // are skipped.
      if (l.empty() || l.substr(0, 2) == "//") continue;
      // Word takes the leading run of letters, digits and '_', so "objects" or "objectX" is not
      // read as the keyword. substr(6) skips the six letters of "object".
      if (Word(l) == "object") {
        auto node = ParseObjectHeader(l.substr(6));
        Node* raw = node.get();
        if (stack.empty()) {
          if (root) Fail("a layout holds one root object");
          root = std::move(node);
        } else {
          stack.back()->children.push_back(std::move(node));
        }
        stack.push_back(raw);
      } else if (l == "end") {
        if (stack.empty()) Fail("'end' without 'object'");
        stack.pop_back();
      } else {
        if (stack.empty()) Fail("a property outside every object");
        stack.back()->props.push_back(ParseProperty(l));
      }
    }
    if (!stack.empty()) Fail("object '" + stack.back()->name + "' has no 'end'");
    if (!root) Fail("the layout holds no object");
    return root;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EReadError(source_ + " line " + std::to_string(lineNo_) + ": " + what);
  }

 private:
  // lineNo_ counts every line, blank and comment lines too, so error line numbers match the
  // source. Stripping '\r' lets CRLF text parse the same as LF text.
  bool NextLine() {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view l = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++lineNo_;
    const auto b = l.find_first_not_of(" \t\r");
    const auto e = l.find_last_not_of(" \t\r");
    line_ = b == std::string_view::npos ? std::string_view() : l.substr(b, e - b + 1);
    return true;
  }

  static std::string_view Word(std::string_view l) {
    std::size_t i = 0;
    while (i < l.size() && (std::isalnum(static_cast<unsigned char>(l[i])) || l[i] == '_')) ++i;
    return l.substr(0, i);
  }

  // Dots are allowed so that dotted property names such as Font.Height count as one name. A
  // leading digit is refused.
  static bool IsIdent(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return true;
  }

  static std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
  }

  // Both parts around the first ':' are trimmed and must be identifiers: "object Edit1 : TEdit"
  // gives name Edit1 and class TEdit.
  std::unique_ptr<Node> ParseObjectHeader(std::string_view rest) {
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) Fail("expected 'object Name: TClass'");
    auto node = std::make_unique<Node>();
    node->name = std::string(Trim(rest.substr(0, colon)));
    node->cls = std::string(Trim(rest.substr(colon + 1)));
    node->line = lineNo_;
    if (!IsIdent(node->name) || !IsIdent(node->cls)) Fail("expected 'object Name: TClass'");
    return node;
  }

  Property ParseProperty(std::string_view l) {
    const auto eq = l.find('=');
    if (eq == std::string_view::npos) Fail("expected 'Property = value'");
    Property p;
    p.name = std::string(Trim(l.substr(0, eq)));
    p.line = lineNo_;
    if (!IsIdent(p.name)) Fail("'" + p.name + "' is not a property name");
    p.value = ParseValue(Trim(l.substr(eq + 1)));
    return p;
  }

  // The first character decides the kind: a quote gives a string, '[' a set, a digit or sign a
  // number, and anything else must be an identifier such as True or clRed.
  Value ParseValue(std::string_view v) {
    Value val;
    if (v.empty()) Fail("a property without value");
    if (v.front() == '\'') {
      val.kind = Value::String;
      std::size_t i = 1;
      for (;;) {
        if (i >= v.size()) Fail("unterminated string");
        // A doubled quote stands for one quote character: 'It''s' reads as It's.
        if (v[i] == '\'') {
          if (i + 1 < v.size() && v[i + 1] == '\'') {
            val.s += '\'';
            i += 2;
            continue;
          }
          break;
        }
        val.s += v[i++];
      }
      // i is on the closing quote here, and nothing may follow it on the line.
      if (i + 1 != v.size()) Fail("text after the string's closing quote");
      return val;
    }
    if (v.front() == '[') {
      if (v.back() != ']') Fail("unterminated set");
      val.kind = Value::Set;
      // The text between the brackets is split at commas and each trimmed element must be an
      // identifier. "[]" or "[ ]" gives an empty set, and "[a,,b]" fails on the empty element.
      std::string_view inner = v.substr(1, v.size() - 2);
      while (!Trim(inner).empty()) {
        const auto comma = inner.find(',');
        std::string_view item = Trim(inner.substr(0, comma));
        if (!IsIdent(item)) Fail("'" + std::string(item) + "' is not a set element");
        val.set.emplace_back(item);
        if (comma == std::string_view::npos) break;
        inner = inner.substr(comma + 1);
      }
      return val;
    }
    if (std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '-' || v.front() == '+') {
      // A leading '+' is skipped by hand because from_chars does not accept one; '-' is passed
      // through.
      const char* b = v.data() + (v.front() == '+' ? 1 : 0);
      const char* e = v.data() + v.size();
      long long i = 0;
      auto r = std::from_chars(b, e, i);
      // The whole text must be used: "12" is Int 12. With "1.5" the integer parse stops at '.', so
      // the float parse yields 1.5. A whole number too big for long long fails here as out of
      // range and is then read as a Float.
      if (r.ec == std::errc() && r.ptr == e) {
        val.kind = Value::Int;
        val.i = i;
        val.f = static_cast<double>(i);
        return val;
      }
      double f = 0;
      auto rf = std::from_chars(b, e, f);
      if (rf.ec == std::errc() && rf.ptr == e) {
        val.kind = Value::Float;
        val.f = f;
        return val;
      }
      Fail("'" + std::string(v) + "' is not a number");
    }
    if (!IsIdent(v)) Fail("'" + std::string(v) + "' is not a value");
    val.kind = Value::Ident;
    val.s = std::string(v);
    return val;
  }

  // text_ is only a view, so the text must outlive the parser; ReadLayout keeps both inside one
  // call.
  std::string_view text_;
  std::string source_;
  std::size_t pos_ = 0;
  int lineNo_ = 0;
  std::string_view line_;
};

// ------------------------------------------------------------------ reading

using Factory = TComponent* (*)(TComponent* owner);

template <class C>
TComponent* Make(TComponent* owner) {
  return new C(owner);
}

// These classes are the only ones a layout may name; any other class fails in Create. The map is
// built once on first use.
const std::map<std::string, Factory>& Classes() {
  static const std::map<std::string, Factory> classes{
      {"TPanel", &Make<TPanel>},         {"TLabel", &Make<TLabel>},
      {"TEdit", &Make<TEdit>},           {"TSpinEdit", &Make<TSpinEdit>},
      {"TFloatSpinEdit", &Make<TFloatSpinEdit>}, {"TCheckBox", &Make<TCheckBox>},
      {"TGroupBox", &Make<TGroupBox>},   {"TBitBtn", &Make<TBitBtn>},
      {"TSpeedButton", &Make<TSpeedButton>}, {"TListBox", &Make<TListBox>},
      {"TMainMenu", &Make<TMainMenu>},   {"TMenuItem", &Make<TMenuItem>},
      {"TTimer", &Make<TTimer>},         {"TXMLPropStorage", &Make<TXMLPropStorage>},
  };
  return classes;
}

class Reader {
 public:
  Reader(TForm* form, const TPublishedTable& table, std::string source)
      : form_(form), table_(table), source_(std::move(source)) {}

  // The form goes first into made_ so it gets SetLoading(false) and Loaded along with its
  // components. Fixups run after every child is created, so a reference may name a component that
  // appears later in the text.
  void Read(const Node& root) {
    line_ = root.line;
    if (root.cls != table_.ClassName)
      Fail("the root object is a " + root.cls + ", the form class is " + table_.ClassName);
    form_->SetLoading(true);
    form_->Name = root.name;
    made_.push_back(form_);
    for (const Property& p : root.props) Apply(form_, p);
    for (const auto& child : root.children) Create(*child, form_);
    for (auto& fix : fixups_) {
      line_ = fix.line;
      fix.apply();
    }
    // Every published field must have been bound while children were created, or reading fails at
    // the root's line.
    for (const auto& f : table_.Fields) {
      if (!f.Bound(form_)) {
        line_ = root.line;
        Fail("the published field '" + f.Name + "' (" + f.ClassName + ") has no component");
      }
    }
    // All loading flags are cleared before the first Loaded call, so no component's Loaded runs
    // while another component is still marked as loading.
    for (TComponent* c : made_) c->SetLoading(false);
    for (TComponent* c : made_) c->Loaded();
    form_->AlignControls();
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EReadError(source_ + " line " + std::to_string(line_) + ": " + what);
  }

  void Create(const Node& node, TComponent* container) {
    line_ = node.line;
    auto it = Classes().find(node.cls);
    if (it == Classes().end()) Fail("unknown class " + node.cls);
    // names_ catches a name used twice among the components, and SameName also keeps a child from
    // taking the form's name.
    if (!names_.insert(node.name).second || SameName(node.name, form_->GetName()))
      Fail("a second component named '" + node.name + "'");
    const TPublishedTable::FieldEntry* field = table_.FindField(node.name);
    if (!field) Fail("'" + node.name + "' (" + node.cls + ") has no published field in " + table_.ClassName);
    // The owner is always the form, whatever the nesting; the container only decides placement in
    // Place.
    TComponent* c = it->second(form_);
    made_.push_back(c);
    c->SetLoading(true);
    c->Name = node.name;
    // Bind returns false when the created component does not fit the published field's class, e.g.
    // a TLabel node for a TEdit field.
    if (!field->Bind(form_, c))
      Fail("the published field '" + node.name + "' is a " + field->ClassName + ", not a " + node.cls);
    // Placing comes before the properties, so properties are set on a component that already has
    // its parent or menu.
    Place(c, container, node);
    for (const Property& p : node.props) Apply(c, p);
    for (const auto& child : node.children) Create(*child, c);
  }

  // Controls need a TWinControl as parent. Menu items go into a menu or under another item. Any
  // other component may only sit directly in the form or inside a TWinControl.
  void Place(TComponent* c, TComponent* container, const Node& node) {
    if (auto* ctl = dynamic_cast<TControl*>(c)) {
      auto* parent = dynamic_cast<TWinControl*>(container);
      if (!parent) Fail(node.name + " (" + node.cls + ") cannot stand in " + container->GetName());
      ctl->Parent = parent;
    } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
      if (auto* menu = dynamic_cast<TMenu*>(container))
        menu->Add(item);
      else if (auto* parentItem = dynamic_cast<TMenuItem*>(container))
        parentItem->Add(item);
      else
        Fail("the menu item " + node.name + " stands outside a menu");
    } else if (container != form_ && !dynamic_cast<TWinControl*>(container)) {
      Fail(node.name + " (" + node.cls + ") cannot stand in " + container->GetName());
    }
  }

  // Values of the kinds a property takes.
  long long Int(const Value& v) {
    if (v.kind != Value::Int) Fail("expected a whole number");
    return v.i;
  }
  // Whole numbers outside 32 bits are refused rather than cut down, e.g. 3000000000.
  int Int32(const Value& v) {
    const long long i = Int(v);
    if (i < INT32_MIN || i > INT32_MAX) Fail("the number is out of range");
    return static_cast<int>(i);
  }
  // Int values are accepted too, because ParseValue also filled f for them.
  double Float(const Value& v) {
    if (v.kind != Value::Int && v.kind != Value::Float) Fail("expected a number");
    return v.f;
  }
  std::string String(const Value& v) {
    if (v.kind != Value::String) Fail("expected a quoted string");
    return v.s;
  }
  bool Bool(const Value& v) {
    // The True/False words are matched through SameName, not by std::map lookup as Enum does.
    if (v.kind == Value::Ident && SameName(v.s, "True")) return true;
    if (v.kind == Value::Ident && SameName(v.s, "False")) return false;
    Fail("expected True or False");
  }
  template <class E>
  E Enum(const Value& v, const std::map<std::string, E>& names) {
    // The lookup is an exact std::map find, so an enum name must match its spelling in the table.
    if (v.kind == Value::Ident) {
      auto it = names.find(v.s);
      if (it != names.end()) return it->second;
    }
    Fail("'" + (v.kind == Value::Ident ? v.s : std::string("value")) + "' is not one of the property's values");
  }
  // The elements' bits are ORed together: [fsBold, fsItalic] gives fsBold | fsItalic, and [] gives
  // 0.
  unsigned Set(const Value& v, const std::map<std::string, unsigned>& names) {
    if (v.kind != Value::Set) Fail("expected a set [..]");
    unsigned bits = 0;
    for (const auto& e : v.set) {
      auto it = names.find(e);
      if (it == names.end()) Fail("'" + e + "' is not an element of the property's set");
      bits |= it->second;
    }
    return bits;
  }
  TColor Color(const Value& v) {
    static const std::map<std::string, TColor> names{
        {"clBlack", clBlack},   {"clMaroon", clMaroon}, {"clGreen", clGreen},
        {"clNavy", clNavy},     {"clGray", clGray},     {"clSilver", clSilver},
        {"clRed", clRed},       {"clLime", clLime},     {"clYellow", clYellow},
        {"clBlue", clBlue},     {"clWhite", clWhite},   {"clNone", clNone},
        {"clDefault", clDefault}, {"clWindow", clWindow}, {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace}, {"clForm", clForm}};
    // A number is taken as a raw TColor value; otherwise the value must be one of the names above.
    if (v.kind == Value::Int) return static_cast<TColor>(v.i);
    return Enum(v, names);
  }
  void Picture(TPicture& picture, const Value& v) {
    const std::string name = String(v);
    try {
      picture.LoadFromResourceName(name);
    } catch (const rtl::Exception& e) {
      // A load error is raised again with the layout's source and line in front of its message.
      Fail(e.Message());
    }
  }

  const TPublishedTable::HandlerEntry& Handler(const Value& v) {
    if (v.kind != Value::Ident) Fail("expected a handler's name");
    const auto* h = table_.FindHandler(v.s);
    if (!h) Fail("unknown handler '" + v.s + "' of " + table_.ClassName);
    return *h;
  }
  TNotifyEvent Notify(const Value& v) {
    const auto& h = Handler(v);
    // A handler's Call holds one signature. The event's kind decides which one is needed, and a
    // handler of another shape is refused.
    const auto* call = std::get_if<TPublishedTable::NotifyHandler>(&h.Call);
    if (!call) Fail("the handler '" + v.s + "' does not take (Sender)");
    TForm* form = form_;
    auto fn = *call;
    // The closure keeps the form and the handler function, and every call passes the form as the
    // handler's first argument.
    return [form, fn](TObject* sender) { fn(form, sender); };
  }
  TCloseQueryEvent CloseQueryEvent(const Value& v) {
    const auto& h = Handler(v);
    const auto* call = std::get_if<TPublishedTable::CloseQueryHandler>(&h.Call);
    if (!call) Fail("the handler '" + v.s + "' does not take (Sender, CanClose)");
    TForm* form = form_;
    auto fn = *call;
    return [form, fn](TObject* sender, bool& canClose) { fn(form, sender, canClose); };
  }
  TCloseEvent CloseEvent(const Value& v) {
    const auto& h = Handler(v);
    const auto* call = std::get_if<TPublishedTable::CloseHandler>(&h.Call);
    if (!call) Fail("the handler '" + v.s + "' does not take (Sender, CloseAction)");
    TForm* form = form_;
    auto fn = *call;
    return [form, fn](TObject* sender, TCloseAction& action) { fn(form, sender, action); };
  }
  template <class C>
  void Reference(const Value& v, std::function<void(C*)> set) {
    if (v.kind != Value::Ident) Fail("expected a component's name");
    const std::string name = v.s;
    const int line = line_;
    // The check is deferred, and the property's line is kept with the fixup so that Read can
    // report it when the fixup fails. The closure holds this, so fixups may only run inside Read.
    fixups_.push_back({line, [this, name, set] {
                         // The dynamic_cast also checks the kind: Menu naming a TPanel fails as
                         // not fitting.
                         auto* c = dynamic_cast<C*>(form_->FindComponent(name));
                         if (!c) Fail("no fitting component named '" + name + "'");
                         set(c);
                       }});
  }

  void Apply(TComponent* c, const Property& p) {
    line_ = p.line;
    if (!ApplyTo(c, p.name, p.value))
      Fail("unknown property '" + p.name + "' of " + c->ClassName() + " '" + c->GetName() + "'");
  }

  // The form is tested first. Timers, menu items and prop storage are non-controls with their own
  // short lists, and every other control goes on to ApplyControl.
  bool ApplyTo(TComponent* c, const std::string& n, const Value& v) {
    if (auto* f = dynamic_cast<TForm*>(c)) {
      if (ApplyForm(f, n, v)) return true;
    } else if (auto* t = dynamic_cast<TTimer*>(c)) {
      // The comma expression makes the assignment and then returns true as the result.
      if (n == "Enabled") return t->Enabled = Bool(v), true;
      if (n == "Interval") return t->Interval = Int32(v), true;
      if (n == "OnTimer") return t->OnTimer = Notify(v), true;
      return false;
    } else if (auto* m = dynamic_cast<TMenuItem*>(c)) {
      if (n == "Caption") return m->Caption = String(v), true;
      if (n == "Bitmap") return Picture(m->Bitmap, v), true;
      if (n == "OnClick") return m->OnClick = Notify(v), true;
      return false;
    } else if (auto* s = dynamic_cast<TXMLPropStorage*>(c)) {
      if (n == "FileName") return s->FileName = String(v), true;
      return false;
    }
    if (auto* ctl = dynamic_cast<TControl*>(c)) return ApplyControl(ctl, n, v);
    return false;
  }

  bool ApplyForm(TForm* f, const std::string& n, const Value& v) {
    if (n == "ClientWidth") return f->SetClientWidth(Int32(v)), true;
    if (n == "ClientHeight") return f->SetClientHeight(Int32(v)), true;
    if (n == "BorderStyle")
      return f->BorderStyle = Enum<TFormBorderStyle>(
                 v, {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable},
                     {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow},
                     {"bsSizeToolWin", bsSizeToolWin}}),
             true;
    if (n == "BorderIcons")
      return f->BorderIcons = Set(v, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                      {"biMaximize", biMaximize}, {"biHelp", biHelp}}),
             true;
    if (n == "Position")
      return f->Position = Enum<TPosition>(
                 v, {{"poDesigned", poDesigned}, {"poDefault", poDefault},
                     {"poDefaultPosOnly", poDefaultPosOnly}, {"poDefaultSizeOnly", poDefaultSizeOnly},
                     {"poScreenCenter", poScreenCenter}, {"poDesktopCenter", poDesktopCenter},
                     {"poMainFormCenter", poMainFormCenter}, {"poOwnerFormCenter", poOwnerFormCenter}}),
             true;
    if (n == "SessionProperties") return f->SessionProperties = String(v), true;
    if (n == "Menu") return Reference<TMainMenu>(v, [f](TMainMenu* m) { f->Menu = m; }), true;
    if (n == "ActiveControl")
      return Reference<TControl>(v, [f](TControl* ctl) { f->ActiveControl = ctl; }), true;
    if (n == "OnCreate") return f->OnCreate = Notify(v), true;
    if (n == "OnShow") return f->OnShow = Notify(v), true;
    if (n == "OnCloseQuery") return f->OnCloseQuery = CloseQueryEvent(v), true;
    if (n == "OnClose") return f->OnClose = CloseEvent(v), true;
    // These control properties are refused for a form, so naming one gives the unknown-property
    // error.
    if (n == "Align" || n == "TabOrder" || n == "TabStop" || n == "OnClick") return false;
    return ApplyControl(f, n, v);
  }

  bool ApplyControl(TControl* c, const std::string& n, const Value& v) {
    if (n == "Left") return c->Left = Int32(v), true;
    if (n == "Top") return c->Top = Int32(v), true;
    if (n == "Width") return c->Width = Int32(v), true;
    if (n == "Height") return c->Height = Int32(v), true;
    if (n == "Align")
      return c->Align = Enum<TAlign>(v, {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
                                         {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}}),
             true;
    if (n == "Color") return c->Color = Color(v), true;
    if (n == "ParentColor") return c->ParentColor = Bool(v), true;
    if (n == "Font.Height") return c->Font.Height = Int32(v), true;
    if (n == "Font.Color") return c->Font.Color = Color(v), true;
    if (n == "Font.Style")
      return c->Font.Style = Set(v, {{"fsBold", fsBold}, {"fsItalic", fsItalic},
                                     {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}),
             true;
    if (n == "ParentFont") return c->ParentFont = Bool(v), true;
    if (n == "Visible") return c->Visible = Bool(v), true;
    if (n == "Enabled") return c->Enabled = Bool(v), true;
    if (n == "TabOrder") return c->TabOrder = Int32(v), true;
    if (n == "TabStop") return c->TabStop = Bool(v), true;
    // Past the shared properties, a form takes only Caption.
    if (dynamic_cast<TForm*>(c)) {
      if (n == "Caption") return c->Caption = String(v), true;
      return false;
    }
    if (n == "OnClick") return c->OnClick = Notify(v), true;
    static const std::map<std::string, TAlignment> alignments{
        {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
    if (auto* l = dynamic_cast<TLabel*>(c)) {
      if (n == "Caption") return l->Caption = String(v), true;
      if (n == "AutoSize") return l->AutoSize = Bool(v), true;
      if (n == "Alignment") return l->Alignment = Enum(v, alignments), true;
      return false;
    }
    if (auto* e = dynamic_cast<TEdit*>(c)) {
      if (n == "Text") return e->Text = String(v), true;
      if (n == "Alignment") return e->Alignment = Enum(v, alignments), true;
      if (n == "ReadOnly") return e->ReadOnly = Bool(v), true;
      if (n == "OnChange") return e->OnChange = Notify(v), true;
      return false;
    }
    if (auto* cb = dynamic_cast<TCheckBox*>(c)) {
      if (n == "Caption") return cb->Caption = String(v), true;
      if (n == "Checked") return cb->Checked = Bool(v), true;
      if (n == "OnChange") return cb->OnChange = Notify(v), true;
      return false;
    }
    // The float spin edit is tested before TSpinEdit; the first cast that succeeds returns, so a
    // TFloatSpinEdit gets its values read as floats.
    if (auto* fs = dynamic_cast<TFloatSpinEdit*>(c)) {
      if (n == "Value") return fs->Value = Float(v), true;
      if (n == "MinValue") return fs->MinValue = Float(v), true;
      if (n == "MaxValue") return fs->MaxValue = Float(v), true;
      if (n == "Increment") return fs->Increment = Float(v), true;
      if (n == "DecimalPlaces") return fs->DecimalPlaces = Int32(v), true;
      if (n == "OnChange") return fs->OnChange = Notify(v), true;
      return false;
    }
    if (auto* se = dynamic_cast<TSpinEdit*>(c)) {
      if (n == "Value") return se->Value = Int32(v), true;
      if (n == "MinValue") return se->MinValue = Int32(v), true;
      if (n == "MaxValue") return se->MaxValue = Int32(v), true;
      if (n == "Increment") return se->Increment = Int32(v), true;
      if (n == "OnChange") return se->OnChange = Notify(v), true;
      return false;
    }
    if (auto* b = dynamic_cast<TBitBtn*>(c)) {
      if (n == "Caption") return b->Caption = String(v), true;
      if (n == "Glyph") return Picture(b->Glyph, v), true;
      return false;
    }
    if (auto* sb = dynamic_cast<TSpeedButton*>(c)) {
      if (n == "Glyph") return Picture(sb->Glyph, v), true;
      // The picture holds one image, whatever NumGlyphs says (0 counts as 1).
      if (n == "NumGlyphs") {
        const int g = Int32(v);
        if (g < 0 || g > 1) Fail("a speed button's picture holds one image");
        return true;
      }
      return false;
    }
    if (auto* g = dynamic_cast<TGroupBox*>(c)) {
      if (n == "Caption") return g->Caption = String(v), true;
      return false;
    }
    if (auto* p = dynamic_cast<TPanel*>(c)) {
      if (n == "BevelOuter")
        return p->BevelOuter = Enum<TPanelBevel>(v, {{"bvNone", bvNone}, {"bvLowered", bvLowered},
                                                     {"bvRaised", bvRaised}, {"bvSpace", bvSpace}}),
               true;
      return false;
    }
    return false;
  }

  // A deferred property: the line it came from and the action that sets it.
  struct Fixup {
    int line;
    std::function<void()> apply;
  };

  TForm* form_;
  const TPublishedTable& table_;
  std::string source_;
  int line_ = 0;
  // Components in creation order with the form first; the last steps of Read go through them in
  // this order.
  std::vector<TComponent*> made_;
  // The names already used by created components, for the duplicate check in Create.
  std::set<std::string> names_;
  std::vector<Fixup> fixups_;
};

}  // namespace

// Linear search through Fields comparing with SameName; the first match wins, and nullptr means no
// such field.
const TPublishedTable::FieldEntry* TPublishedTable::FindField(const std::string& name) const {
  for (const auto& f : Fields)
    if (SameName(f.Name, name)) return &f;
  return nullptr;
}

const TPublishedTable::HandlerEntry* TPublishedTable::FindHandler(const std::string& name) const {
  for (const auto& h : Handlers)
    if (SameName(h.Name, name)) return &h;
  return nullptr;
}

// The whole text is parsed first, so a syntax error is raised before any component is created.
void ReadLayout(TForm* form, const TPublishedTable& table, std::string_view text,
                const std::string& sourceName) {
  Parser parser(text, sourceName);
  std::unique_ptr<Node> root = parser.Parse();
  Reader reader(form, table, sourceName);
  reader.Read(*root);
}

}  // namespace ui
