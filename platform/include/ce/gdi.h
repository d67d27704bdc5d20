// GDI: device contexts, bitmaps, pens, brushes, fonts, text, blits, icons
// and the rectangle helpers. The display is RGB 565.
#pragma once

#include <ce/resources.h>
#include <ce/types.h>

#ifndef RC_INVOKED
CE_DECLARE_HANDLE(HBITMAP);
CE_DECLARE_HANDLE(HPEN);
CE_DECLARE_HANDLE(HBRUSH);
CE_DECLARE_HANDLE(HFONT);
CE_DECLARE_HANDLE(HRGN);
CE_DECLARE_HANDLE(HPALETTE);
#endif  // RC_INVOKED

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// An alias, not a second object: GetStockObject(HOLLOW_BRUSH) and GetStockObject(NULL_BRUSH) ask
// for the same index, 5.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
// These are indices for GetStockObject, not handles; pass the HGDIOBJ it returns to SelectObject.
#define SYSTEM_FONT 13

// GetCurrentObject kinds.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7

// Pen styles; a dashed pen wider than one pixel is created solid.
#define PS_SOLID 0
#define PS_DASH 1
// A PS_NULL pen draws no outline, so Rectangle and RoundRect then paint only the brush's interior.
#define PS_NULL 5

// Background modes.
#define TRANSPARENT 1
// Set with SetBkMode: TRANSPARENT leaves the pixels behind text as they are, OPAQUE fills them
// with the SetBkColor colour first.
#define OPAQUE 2

#define CLR_INVALID 0xFFFFFFFFu

// Raster operations.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
// 0x88 = 0xCC & 0xAA, so a pixel stays set only where both source and destination are set;
// SRCPAINT's 0xEE is 0xCC | 0xAA, and SRCINVERT's 0x66 is 0xCC ^ 0xAA, so blitting the same source
// twice with it restores the destination.
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// AlphaBlend.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

// DrawTextW.
#define DT_TOP 0x00000000u
// DT_TOP and DT_LEFT are zero: they are the defaults and cannot be tested for with &, only by the
// absence of DT_BOTTOM, DT_VCENTER, DT_CENTER or DT_RIGHT.
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
// DT_CALCRECT measures instead of drawing: DrawTextW widens or lowers rect to fit the text and
// leaves the display untouched.
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u

// ExtTextOutW.
#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u

// Font weights and character sets.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
// lfFaceName holds LF_FACESIZE WCHARs including the terminating NUL, so a face name has at most 31
// characters.
#define LF_FACESIZE 32

// Bitmap compression of BITMAPINFOHEADER.
#define BI_RGB 0
// With BI_BITFIELDS, three DWORD masks follow the header in place of a palette; for this RGB 565
// display they are 0xF800, 0x07E0 and 0x001F.
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// DrawIconEx.
#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
// DI_NORMAL is DI_MASK | DI_IMAGE (0x1 | 0x2), so DrawIconEx applies both the mask and the image.
#define DI_NORMAL 0x0003u
#define DI_DEFAULTSIZE 0x0008u

// LoadImageW.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000u
#define LR_DEFAULTSIZE 0x0040u

// GetDeviceCaps.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// System colours. The index flag lets a colour index stand where a brush is
// expected (a window class background of COLOR_WINDOW + 1 and the like).
#define SYS_COLOR_INDEX_FLAG 0x40000000
#define COLOR_SCROLLBAR (0 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BACKGROUND (1 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVECAPTION (2 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTION (3 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENU (4 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOW (5 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWFRAME (6 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENUTEXT (7 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWTEXT (8 | SYS_COLOR_INDEX_FLAG)
#define COLOR_CAPTIONTEXT (9 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVEBORDER (10 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVEBORDER (11 | SYS_COLOR_INDEX_FLAG)
#define COLOR_APPWORKSPACE (12 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHT (13 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHTTEXT (14 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNFACE (15 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNSHADOW (16 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRAYTEXT (17 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNTEXT (18 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTIONTEXT (19 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNHIGHLIGHT (20 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DDKSHADOW (21 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DLIGHT (22 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOTEXT (23 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOBK (24 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATIC (25 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATICTEXT (26 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

#ifndef RC_INVOKED
// GetObjectW fills this for a bitmap; bmWidthBytes is the byte length of one row, the stride for
// stepping from row to row through bmBits.
typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// Bytes run blue, green, red: the reverse of a COLORREF's red-first order, so convert rather than
// cast between them.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: bottom-up rows; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;

// bmiColors is declared with one entry, but the colour table or masks continue past it; allocate
// sizeof(BITMAPINFOHEADER) plus the entries, such as three DWORDs for BI_BITFIELDS.
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

// For CreateFontIndirectW. A negative lfHeight asks for a character height in pixels: a 9-point
// font at a LOGPIXELSY of 96 is -MulDiv(9, 96, 72) = -12.
typedef struct tagLOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;

typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *LPTEXTMETRICW;

typedef struct _BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;


CE_BEGIN_DECLS

// Device contexts and objects.
CE_API HDC CreateCompatibleDC(HDC dc);
CE_API BOOL DeleteDC(HDC dc);
// Returns the object that was selected before; keep it and select it back before DeleteDC, or
// before DeleteObject on the new one.
CE_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
CE_API BOOL DeleteObject(HGDIOBJ object);
CE_API HGDIOBJ GetStockObject(int index);
CE_API int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
CE_API HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
CE_API int GetDeviceCaps(HDC dc, int index);
CE_API DWORD GetSysColor(int index);
CE_API HBRUSH GetSysColorBrush(int index);

// Bitmaps.
CE_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
CE_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
CE_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset);

// Pens, brushes, lines and shapes.
CE_API HPEN CreatePen(int style, int width, COLORREF colour);
CE_API HBRUSH CreateSolidBrush(COLORREF colour);
CE_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws from the position set by MoveToEx or the previous LineTo, then makes (x, y) the new
// position.
CE_API BOOL LineTo(HDC dc, int x, int y);
// Rectangles include left and top but stop short of right and bottom, as PtInRect tests them.
CE_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
CE_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
CE_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
CE_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
CE_API COLORREF GetPixel(HDC dc, int x, int y);

// Blits.
CE_API BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
CE_API BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop);
// PatBlt has no source, so only pattern or destination codes such as PATCOPY, DSTINVERT and
// BLACKNESS apply.
CE_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
CE_API BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                       int srcHeight, BLENDFUNCTION blend);

// Colours and modes.
CE_API COLORREF SetTextColor(HDC dc, COLORREF colour);
CE_API COLORREF GetTextColor(HDC dc);
CE_API COLORREF SetBkColor(HDC dc, COLORREF colour);
CE_API COLORREF GetBkColor(HDC dc);
CE_API int SetBkMode(HDC dc, int mode);
CE_API int GetBkMode(HDC dc);

// Text.
CE_API HFONT CreateFontIndirectW(const LOGFONTW* font);
CE_API int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
CE_API BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const int* dx);
CE_API BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
CE_API BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);

// Icons.
CE_API HICON LoadIconW(HINSTANCE module, LPCWSTR name);
CE_API HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags);
CE_API HICON CreateIconIndirect(PICONINFO info);
// The icon's pictures as two new bitmaps, the caller's to delete.
CE_API BOOL GetIconInfo(HICON icon, PICONINFO info);
CE_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background,
                       UINT flags);
CE_API BOOL DestroyIcon(HICON icon);

// Images: a PNG file of the device as a 32-bit bitmap (premultiplied
// alpha); null for a missing or unreadable file.
CE_API HBITMAP SHLoadImageFile(LPCWSTR path);

// Rectangles and arithmetic.
CE_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
CE_API BOOL SetRectEmpty(LPRECT rect);
CE_API BOOL IsRectEmpty(const RECT* rect);
CE_API BOOL CopyRect(LPRECT dst, const RECT* src);
CE_API BOOL EqualRect(const RECT* a, const RECT* b);
CE_API BOOL InflateRect(LPRECT rect, int dx, int dy);
CE_API BOOL OffsetRect(LPRECT rect, int dx, int dy);
CE_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
CE_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
CE_API BOOL PtInRect(const RECT* rect, POINT point);
// Scales number by numerator over denominator: MulDiv(12, 72, 96) = 9 turns a pixel height back
// into points.
CE_API int MulDiv(int number, int numerator, int denominator);

CE_END_DECLS
#endif  // RC_INVOKED
