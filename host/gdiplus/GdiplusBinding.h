// The host's run-time binding of "Gdiplus.dll". The host never links the
// library: every GDI+ entry point it calls is a wrapper of the same name that
// looks the entry up in the loaded library at its first call and answers
// GdiplusNotInitialized (18), leaving its outputs untouched, while the
// library or that entry is missing. Only GdiplusStartup loads the library,
// and nothing frees it.
#pragma once

#include <ce/gdiplus.h>
#include <ce/types.h>

#include <cstddef>

// The types of the entries the library's own header leaves out, with the
// published values.
typedef struct GpPen GpPen;
typedef struct GpMatrix GpMatrix;

typedef enum { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
               UnitMillimeter = 6 } GpUnit;
typedef enum { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 } GpMatrixOrder;
typedef enum { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 } CompositingMode;
typedef enum { PixelOffsetModeInvalid = -1, PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1,
               PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 } PixelOffsetMode;
typedef enum { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3,
               DashStyleDashDotDot = 4, DashStyleCustom = 5 } GpDashStyle;
typedef enum { LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1,
               LinearGradientModeForwardDiagonal = 2, LinearGradientModeBackwardDiagonal = 3 } LinearGradientMode;
typedef enum { BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2,
               BrushTypePathGradient = 3, BrushTypeLinearGradient = 4 } GpBrushType;
typedef enum { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
               CombineModeExclude = 4, CombineModeComplement = 5 } CombineMode;

// One declaration per wrapper. Those the library's header declares already
// are declared again here unchanged, so a line of the list whose signature
// differs from that header fails to compile.
extern "C" {
#define GDIPLUS_ENTRY(Result, Name, Params, Args) Result WINAPI Name Params;
#include "GdiplusEntries.inc"
#undef GDIPLUS_ENTRY
}

namespace vantoro {

// The loaded library; null until a GdiplusStartup finds it.
extern HMODULE gdiplusModule;
// The token of the host's GDI+ session, from GdiplusStartup to
// GdiplusShutdown.
extern ULONG_PTR gdiplusToken;

// The host object's GDI+ session, in gdiplusToken.
void StartGdiplusSession();
void EndGdiplusSession();

// Clears every cached entry pointer, so that the next call of each wrapper
// looks its entry up again in whatever gdiplusModule then holds. The host
// never needs this (the library stays loaded); tests that put another
// library in gdiplusModule do.
void ForgetGdiplusEntries();

}  // namespace vantoro
