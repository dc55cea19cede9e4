// What kiv-host, the reference host, gives page scripts besides "kiv":
// console, setTimeout and clearTimeout, and the host object. A page in a real
// CEF host has the first ones from the browser, and no host object. Declared
// so that they merge with lib "dom" (a page project may use both).

interface Console {
  /** One line on stdout: strings as they are, objects and arrays as JSON. */
  log(...data: any[]): void;
  /** As log. */
  info(...data: any[]): void;
  /** As log, on stderr. */
  warn(...data: any[]): void;
  /** As log, on stderr. */
  error(...data: any[]): void;
}
declare var console: Console;

/**
 * Runs callback once the page's scripts have run to their end, after the
 * timers due earlier: kiv-host keeps time of its own and does not wait.
 */
declare function setTimeout(callback: (...args: any[]) => void, ms?: number, ...args: any[]): number;
declare function clearTimeout(id: number | undefined): void;

/** The four windows of the reference host. */
type KivHostWindow = "main" | "browser" | "widget" | "renderer";

/** One message a host window received; numbers are their low 32 bits, signed. */
interface KivHostMessage {
  readonly window: KivHostWindow;
  /** The protocol's name: "FM_SIZE_TO", "WM_SYSCOMMAND", ... */
  readonly message: string;
  readonly wParam: number;
  readonly lParam: number;
  /** What the window procedure answered. */
  readonly result: number;
}

/** An area as the host keeps it: see docs/host-protocol.md. */
interface KivHostArea {
  readonly width: number;
  readonly height: number;
}

/** A caption button's area as the host keeps it: a negative left counts from the right edge. */
interface KivHostButtonArea {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** What the host keeps for its form. */
interface KivHostForm {
  /** False once the form has been closed or terminated. */
  readonly alive: boolean;
  readonly minWidth: number;
  readonly minHeight: number;
  readonly maxWidth: number;
  readonly maxHeight: number;
  /** -1 until set. */
  readonly transparency: number;
  readonly popupSize: { readonly width: number; readonly height: number };
  readonly popupPosition: { readonly x: number; readonly y: number };
  readonly parentForm: boolean;
  readonly systemCommandFlag: boolean;
  readonly titleBarArea: KivHostArea;
  readonly nonBorderArea: KivHostArea;
  readonly systemMenuIconArea: KivHostArea;
  readonly maximizeButtonArea: KivHostButtonArea;
  /** The Win32 commands (SC_...) that the page greyed. */
  readonly greyedCommands: readonly number[];
  /** The identifiers of the items of the form's system menu, in order (0 for a separator, -1 for a submenu). */
  readonly systemMenu: readonly number[];
}

interface KivHost {
  /**
   * Dispatches what waits in the host's queue, then returns the messages its
   * windows received since the previous call, in order of arrival: every form
   * message, WM_SIZE, WM_SYSCOMMAND, WM_CANCELMODE, WM_SETICON, WM_CLOSE and
   * WM_NCHITTEST to the form, and WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
   * WM_LBUTTONDBLCLK and WM_MOUSELEAVE to the renderer window.
   */
  messages(): KivHostMessage[];
  form(): KivHostForm;
  /** The form's WM_NCHITTEST answer by name ("HTCAPTION") for a point in its client area. */
  hitTest(x: number, y: number): string;
  /**
   * Compares actual with expected as JSON and throws, naming what and both
   * values, when they differ: kiv-host then exits 1 with the page's file and
   * line.
   */
  expect(actual: unknown, expected: unknown, what?: string): void;
  /** The host's window handles, as "kiv" gives them (form: the one "topWindowHandle" names). */
  readonly windows: {
    readonly main: number;
    readonly browser: number;
    readonly widget: number;
    readonly renderer: number;
    readonly form: number;
    /** A window of another application (kiv-host --foreign-window; else 0). */
    readonly foreign: number;
  };
}

declare const host: KivHost;
