// The GDI+ flat API of the module "\windows\gdiplus.dll": graphics on a
// device context, paths, brushes and fills. Programs bind it at run time.
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

typedef float REAL;
// Colours pack as 0xAARRGGBB, so 0xFF0000FF is opaque blue and an alpha byte of 0 is fully
// transparent.
typedef DWORD ARGB;
typedef UINT GraphicsState;

// Every Gdip call returns one of these; Ok is 0, so any nonzero value is a failure.
typedef enum {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20
} GpStatus;
typedef GpStatus Status;

typedef enum {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4
} SmoothingMode;

// Alternate fills areas crossed an odd number of times from outside; Winding fills any area the
// outline circles with a nonzero net count.
typedef enum { FillModeAlternate = 0, FillModeWinding = 1 } GpFillMode;

typedef enum {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4
} GpWrapMode;

typedef struct {
    REAL X;
    REAL Y;
} GpPointF;

typedef struct {
    INT X;
    INT Y;
} GpPoint;

// Unlike RECT, a GpRectF gives an origin plus Width and Height, not right and bottom edges.
typedef struct {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
} GpRectF;

typedef struct GpGraphics GpGraphics;
typedef struct GpPath GpPath;
typedef struct GpBrush GpBrush;
// GpSolidFill and GpLineGradient name the same struct as GpBrush, so either passes to GdipFillPath
// or GdipDeleteBrush without a cast.
typedef struct GpBrush GpSolidFill;
typedef struct GpBrush GpLineGradient;

typedef void(WINAPI* DebugEventProc)(int level, CHAR* message);
typedef GpStatus(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

typedef struct {
    UINT GdiplusVersion;  // 1
    DebugEventProc DebugEventCallback;
    // A TRUE SuppressBackgroundThread leaves the caller to call the NotificationHook and
    // NotificationUnhook from the output itself.
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
} GdiplusStartupInput;

typedef struct {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
} GdiplusStartupOutput;

CE_BEGIN_DECLS

CE_API GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
CE_API void WINAPI GdiplusShutdown(ULONG_PTR token);
CE_API GpStatus WINAPI GdiplusNotificationHook(ULONG_PTR* token);
CE_API void WINAPI GdiplusNotificationUnhook(ULONG_PTR token);
CE_API void* WINAPI GdipAlloc(size_t size);
CE_API void WINAPI GdipFree(void* block);

// The graphics draws into dc; delete it with GdipDeleteGraphics before dc is released.
CE_API GpStatus WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
CE_API GpStatus WINAPI GdipDeleteGraphics(GpGraphics* graphics);
CE_API GpStatus WINAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
CE_API GpStatus WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
CE_API GpStatus WINAPI GdipFlush(GpGraphics* graphics, int intention);

CE_API GpStatus WINAPI GdipCreatePath(GpFillMode fillMode, GpPath** path);
CE_API GpStatus WINAPI GdipDeletePath(GpPath* path);
// StartPathFigure keeps the next segment from joining the previous figure; ClosePathFigure joins
// the figure's last point back to its first.
CE_API GpStatus WINAPI GdipStartPathFigure(GpPath* path);
CE_API GpStatus WINAPI GdipClosePathFigure(GpPath* path);
CE_API GpStatus WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
// Angles are in degrees; four 90-degree arcs whose width and height are twice a corner radius,
// with lines between them, outline a rounded rectangle.
CE_API GpStatus WINAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                                      REAL sweepAngle);
CE_API GpStatus WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
CE_API GpStatus WINAPI GdipGetPointCount(GpPath* path, INT* count);

CE_API GpStatus WINAPI GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
// colour1 at point1 blends to colour2 at point2; wrapMode decides what is painted beyond the two
// points.
CE_API GpStatus WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB colour1, ARGB colour2,
                                           GpWrapMode wrapMode, GpLineGradient** brush);
CE_API GpStatus WINAPI GdipDeleteBrush(GpBrush* brush);

CE_API GpStatus WINAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
CE_API GpStatus WINAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
CE_API GpStatus WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

CE_END_DECLS

#endif  // RC_INVOKED
