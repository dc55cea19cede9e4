// The hostile corpus: values and receivers that a page script may hand the
// members of "kiv", and the driver that tries them, as one script. Both the
// hostile-input test and the libFuzzer harness (tests/fuzz/) run it.
//
// After this script has run in a context that holds "kiv", the global
// `hostile` offers:
//   hostile.sweep()           every member against every receiver and every
//                             value
//   hostile.draw(seed, count) `count` calls drawn with a repeatable generator
//                             from `seed`
//   hostile.fromBytes(bytes)  calls chosen by the bytes of a Uint8Array
// Each returns {calls, digest, violations}. The digest sums up what every call
// did (result kind, exception kind, messages), so two runs from one seed can be
// compared. A violation is
//   - an exception that no trap, getter or conversion of the corpus threw
//     (the only exceptions that may come out of a member), or
//   - a host message during a call in which reading a handle threw: the
//     operation must never run on a handle that was not read.
//
// The script expects a native global `takeMessages()` that returns how many
// messages the host's windows received since it was last called.
#ifndef KIV_TESTS_SCRIPT_HOSTILE_CORPUS_H_
#define KIV_TESTS_SCRIPT_HOSTILE_CORPUS_H_

namespace kiv_script_test {

inline constexpr char kHostileCorpus[] = R"js(
var hostile = (function () {
  'use strict';
  const kiv = globalThis.kiv;
  const takeMessages = globalThis.takeMessages;

  // Every exception the corpus throws on purpose is one of these.
  class HostileError extends Error {}
  // Set when reading a handle (a trap, a getter, a conversion of the value)
  // throws during the current call.
  let handleThrew = false;
  const handleNames = new Set(['topWindowHandle', 'browserWindowHandle', 'rendererWindowHandle']);
  const fail = (what) => { throw new HostileError(what); };
  const failRead = (what) => { handleThrew = true; throw new HostileError(what); };

  // The members as the page found them, before any call could replace one;
  // `new` only for those that can be constructed.
  const isConstructor = (fn) => {
    try {
      Reflect.construct(String, [], fn);
      return true;
    } catch (e) {
      return false;
    }
  };
  const members = [];
  for (const name of Object.getOwnPropertyNames(kiv)) {
    const value = kiv[name];
    if (typeof value === 'function') {
      members.push({name, op: 'call', fn: value});
      if (isConstructor(value)) members.push({name, op: 'construct', fn: value});
    } else {
      members.push({name, op: 'get'}, {name, op: 'set'});
    }
  }
  const original = {};
  for (const m of members) if (m.fn) original[m.name] = m.fn;

  // Re-entry: a conversion that calls back into kiv, a few levels deep.
  let depth = 0;
  const reenter = () => {
    if (depth > 2) return;
    ++depth;
    try {
      original.getSize.call(kiv);
      original.sizeTo.call(kiv, 3, 4);
      kiv.transparency = 9;
      kiv.minWidth = 5;
    } finally {
      --depth;
    }
  };

  const trapNames = ['apply', 'construct', 'defineProperty', 'deleteProperty', 'get',
                     'getOwnPropertyDescriptor', 'getPrototypeOf', 'has', 'isExtensible',
                     'ownKeys', 'preventExtensions', 'set', 'setPrototypeOf'];
  const throwingTraps = (thrower) => {
    const traps = {};
    for (const trap of trapNames) traps[trap] = () => thrower(trap + ' trap');
    return traps;
  };
  const revoked = () => {
    const pair = Proxy.revocable({}, {});
    pair.revoke();
    return pair.proxy;
  };

  const MB = 1024 * 1024;
  const huge = 'x'.repeat(10 * MB);
  const hugeSurrogates = ('\uD800y\uDC00').repeat(Math.ceil(10 * MB / 3));

  // Values for arguments, assigned values and handle properties.
  const values = [
    ['undefined', () => undefined], ['null', () => null],
    ['true', () => true], ['false', () => false],
    ['0', () => 0], ['-0', () => -0], ['1', () => 1], ['-1', () => -1],
    ['255', () => 255], ['256', () => 256], ['1000', () => 1000], ['1.5', () => 1.5],
    ['NaN', () => NaN], ['Infinity', () => Infinity], ['-Infinity', () => -Infinity],
    ['2^31', () => 2 ** 31], ['-2^31', () => -(2 ** 31)], ['2^31-1', () => 2 ** 31 - 1],
    ['2^32', () => 2 ** 32], ['2^53', () => 2 ** 53], ['MAX_VALUE', () => Number.MAX_VALUE],
    ['MIN_VALUE', () => Number.MIN_VALUE],
    ['""', () => ''], ['"5"', () => '5'], ['"abc"', () => 'abc'], ['"a\\0b"', () => 'a\0b'],
    ['lone high surrogate', () => '\uD800'], ['lone low surrogate', () => 'a\uDC00b'],
    ['surrogate pair', () => 'C:\\\uD83D\uDE00.ico'],
    ['huge string', () => huge], ['huge string of lone surrogates', () => hugeSurrogates],
    ['Symbol()', () => Symbol('hostile')], ['Symbol.iterator', () => Symbol.iterator],
    ['10n', () => 10n], ['-(2n**64n)', () => -(2n ** 64n)],
    ['{}', () => ({})], ['[]', () => []], ['[7]', () => [7]], ['function', () => function () {}],
    ['Object.create(null)', () => Object.create(null)],
    ['frozen object', () => Object.freeze({a: 1})],
    ['new Number(5)', () => new Number(5)], ['new String("5")', () => new String('5')],
    ['new Boolean(false)', () => new Boolean(false)], ['Date', () => new Date(0)],
    ['RegExp', () => /x/g], ['Uint8Array', () => new Uint8Array(4)],
    ['Promise', () => Promise.resolve(1)],
    ['valueOf throws', () => ({valueOf: () => fail('valueOf')})],
    ['toString throws', () => ({toString: () => fail('toString')})],
    ['toPrimitive throws', () => ({[Symbol.toPrimitive]: () => fail('toPrimitive')})],
    ['valueOf returns a Symbol', () => ({valueOf: () => Symbol('inner')})],
    ['toPrimitive is no function', () => ({[Symbol.toPrimitive]: 5})],
    ['valueOf re-enters kiv', () => ({valueOf() { reenter(); return 7; }})],
    ['toString re-enters kiv', () => ({valueOf: undefined, toString() { reenter(); return '8'; }})],
    ['proxy whose traps throw', () => new Proxy({}, throwingTraps(fail))],
    ['proxy whose traps throw, over a function', () => new Proxy(function () {}, throwingTraps(fail))],
    ['revoked proxy', revoked],
    ['kiv', () => kiv], ['globalThis', () => globalThis],
  ];

  // Handle values whose conversion throws: reading such a handle throws.
  const throwingHandleValues = [
    ['valueOf throws', () => ({valueOf: () => failRead('valueOf')})],
    ['toString throws', () => ({toString: () => failRead('toString')})],
    ['toPrimitive throws', () => ({[Symbol.toPrimitive]: () => failRead('toPrimitive')})],
    ['proxy whose traps throw', () => new Proxy({}, throwingTraps(failRead))],
  ];

  // The page's own handles, read once.
  const handles = {
    topWindowHandle: kiv.topWindowHandle,
    browserWindowHandle: kiv.browserWindowHandle,
    rendererWindowHandle: kiv.rendererWindowHandle,
  };
  const withHandles = (make) => ({
    topWindowHandle: make(), browserWindowHandle: make(), rendererWindowHandle: make(),
  });
  const throwingGetter = (name) => ({get() { failRead(name + ' getter'); }});
  // Which handle reads of a proxy's get trap throw; the others see kiv.
  const handleTrap = (throwing) => ({
    get(target, key, receiver) {
      if (throwing(key)) failRead('get trap for ' + String(key));
      return Reflect.get(target, key, receiver);
    },
  });

  // The global object stands in for an undefined or null receiver of a
  // function; its handle getters throw while armed.
  let globalArmed = false;
  for (const name of handleNames) {
    Object.defineProperty(globalThis, name, {
      configurable: true,
      get() { if (globalArmed) failRead('global ' + name); return undefined; },
    });
  }

  // Receivers: [name, make, whether every handle read throws whatever the
  // corpus's flags say (a revoked proxy throws on its own)].
  const receivers = [
    ['kiv', () => kiv], ['Object.create(kiv)', () => Object.create(kiv)], ['{}', () => ({})],
    ['frozen copy of the handles', () => Object.freeze({...handles})],
    ['frozen Object.create(kiv)', () => Object.freeze(Object.create(kiv))],
    ['sealed kiv-like', () => Object.seal(Object.setPrototypeOf({...handles}, kiv))],
    ['undefined', () => undefined], ['null', () => null], ['0', () => 0], ['-0', () => -0],
    ['42', () => 42], ['"text"', () => 'text'], ['true', () => true],
    ['Symbol()', () => Symbol('receiver')], ['10n', () => 10n],
    ['function', () => function () {}],
    ['proxy over kiv', () => new Proxy(kiv, {})],
    ['proxy over kiv whose traps all throw', () => new Proxy(kiv, throwingTraps(
        (what) => (what === 'get trap' ? failRead(what) : fail(what))))],
    ['proxy throwing on every handle', () => new Proxy(kiv, handleTrap((key) => handleNames.has(key)))],
    ['proxy throwing on the renderer', () => new Proxy(kiv, handleTrap((key) => key === 'rendererWindowHandle'))],
    ['proxy throwing on the browser', () => new Proxy(kiv, handleTrap((key) => key === 'browserWindowHandle'))],
    ['revoked proxy', revoked, true],
    ['getters throw', () => Object.create(kiv, {
      topWindowHandle: throwingGetter('top'), browserWindowHandle: throwingGetter('browser'),
      rendererWindowHandle: throwingGetter('renderer')})],
    ['top getter throws', () => Object.create(kiv, {topWindowHandle: throwingGetter('top')})],
    ['renderer getter throws', () => Object.create(kiv, {rendererWindowHandle: throwingGetter('renderer')})],
    ['browser getter throws', () => Object.create(kiv, {browserWindowHandle: throwingGetter('browser')})],
    ['global whose handle getters throw', () => { globalArmed = true; return undefined; }],
  ];
  for (const [name, make] of values) {
    receivers.push(['handles are ' + name, () => withHandles(make)]);
  }
  for (const [name, make] of throwingHandleValues) {
    receivers.push(['handles whose ' + name, () => withHandles(make)]);
  }

  // Argument lists that pass the checks of most members, so that the receiver
  // decides what happens.
  const goodArguments = [[], [1000, 1], [1000, true], [5, 6, true], ['C:\\kiv.ico']];

  const describe = (value) => {
    try {
      if (typeof value === 'string') return value.length > 40 ? 'a string of ' + value.length : JSON.stringify(value);
      if (typeof value === 'symbol' || typeof value === 'bigint') return String(value);
      return String(value);
    } catch (e) {
      return typeof value;
    }
  };

  function Run() {
    this.calls = 0;
    this.digest = 0;
    this.violations = [];
  }
  Run.prototype.mix = function (number) {
    this.digest = (Math.imul(this.digest, 31) + number) >>> 0;
  };
  // One call of member m on the receiver made by r with the arguments made by
  // the factories in args.
  Run.prototype.call = function (m, r, args) {
    handleThrew = false;
    globalArmed = false;
    takeMessages();
    let receiver;
    let made;
    try {
      receiver = r[1]();
      made = args.map((a) => a[1]());
    } catch (e) {
      return;  // the corpus failed to build its own value; not a call
    }
    let threw = false;
    let error;
    let result;
    try {
      switch (m.op) {
        case 'call': result = Reflect.apply(m.fn, receiver, made); break;
        case 'construct': result = Reflect.construct(m.fn, made); break;
        case 'get': result = Reflect.get(kiv, m.name, receiver); break;
        case 'set': result = Reflect.set(kiv, m.name, made[0], receiver); break;
      }
    } catch (e) {
      threw = true;
      error = e;
    }
    globalArmed = false;
    // Getters and setters use kiv's own handles, whatever the receiver.
    const readThrew = handleThrew || (r[2] === true && m.op === 'call');
    const sent = takeMessages();
    ++this.calls;
    this.mix(threw ? (error instanceof HostileError ? 1 : 2) : (typeof result === 'object' ? 3 : 4));
    this.mix(sent);
    const what = () => m.op + ' ' + m.name + ' on ' + r[0] + ' with (' + args.map((a) => a[0]).join(', ') + ')';
    if (threw && !(error instanceof HostileError) &&
        !(r[2] === true && error instanceof TypeError)) {
      this.violations.push(what() + ': threw its own ' + describe(error));
    }
    if (readThrew && sent > 0) {
      this.violations.push(what() + ': a handle read threw, yet the host received ' + sent + ' messages');
    }
  };

  const receiverOf = (m) => (m.op === 'construct' ? [receivers[0]] : receivers);

  // Every member on every receiver with each list of good arguments, and with
  // every value in each argument position.
  Run.prototype.sweep = function () {
    const asArgs = (list) => list.map((v) => [describe(v), () => v]);
    for (const m of members) {
      for (const r of receiverOf(m)) {
        for (const list of goodArguments) this.call(m, r, asArgs(list));
      }
      for (let position = 0; position < 3; ++position) {
        for (const v of values) {
          const args = asArgs(goodArguments[3]);
          args[position] = v;
          this.call(m, receivers[0], args);
        }
      }
    }
  };

  // A small repeatable generator (mulberry32).
  const generator = (seed) => {
    let state = seed >>> 0;
    return (n) => {
      state = (state + 0x6D2B79F5) >>> 0;
      let t = state;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return (((t ^ (t >>> 14)) >>> 0) % n);
    };
  };

  const pickCall = (next) => {
    const m = members[next(members.length)];
    const rs = receiverOf(m);
    const r = rs[next(rs.length)];
    const count = next(4);
    const args = [];
    for (let i = 0; i < count; ++i) args.push(values[next(values.length)]);
    return [m, r, args];
  };

  const summary = (run) => ({calls: run.calls, digest: run.digest, violations: run.violations});

  return {
    sweep() {
      const run = new Run();
      run.sweep();
      return summary(run);
    },
    draw(seed, count) {
      const run = new Run();
      const next = generator(seed);
      for (let i = 0; i < count; ++i) run.call(...pickCall(next));
      return summary(run);
    },
    fromBytes(bytes) {
      const run = new Run();
      let at = 0;
      const next = (n) => (at < bytes.length ? bytes[at++] % n : 0);
      while (at < bytes.length) run.call(...pickCall(next));
      return summary(run);
    },
  };
})();
)js";

}  // namespace kiv_script_test

#endif  // KIV_TESTS_SCRIPT_HOSTILE_CORPUS_H_
