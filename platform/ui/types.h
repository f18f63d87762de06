#pragma once
// Basic types of the window layer: colours, alignments, frames, modal results
// and the event signatures that handlers are written against.

#include <cstdint>
#include <functional>
#include <string>

// The toolkit's widget type, opaque to everything outside platform/ui.
typedef struct _GtkWidget GtkWidget;

namespace ui {

class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};

// Declares a class's name, as the stored layouts and the published tables use it.
#define UI_CLASS_NAME(cls)                                 \
  static const char* StaticClassName() { return #cls; }    \
  const char* ClassName() const override { return #cls; }

// Colours: 0x00BBGGRR for plain colours; the system colours and clNone/clDefault
// are markers that the controls turn into the theme's colours.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;     // no colour: nothing is painted
inline constexpr TColor clDefault = 0x20000000;  // the control's own default
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005u);      // text-field background
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);  // text-field text
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);     // window background
inline constexpr TColor clForm = static_cast<TColor>(0x80000021u);        // window background

inline constexpr bool IsSystemColor(TColor c) { return c < 0; }
inline constexpr int RedOf(TColor c) { return c & 0xFF; }
inline constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }
inline constexpr TColor RGBToColor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle bits

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOK = 1;
inline constexpr TModalResult mrCancel = 2;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& CloseAction)>;

}  // namespace ui
