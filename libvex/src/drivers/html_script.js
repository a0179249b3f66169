// The script of vexkit's html pages: every figure of the page zooms and
// pans, and at each view its axes are ticked and labelled afresh by the
// rules graph draws with (the same spacing, subticks, logarithmic marks and
// label texts), its points clipped as graph clips them. The frame and its
// text are drawn in svg, the data on a canvas.
//
// Mouse: the wheel zooms about the pointer, a drag pans, a shift-drag zooms
// to a box, a double click goes back to the first view. Keys: + and -
// zoom, the arrows pan, 0 goes back. Hovering shows the nearest point.
(function () {
  'use strict';

  // ---- numbers as C's printf writes them ----

  // The exact decimal expansion of a positive finite double: the digits
  // d, and p of them before the decimal point.
  function exactDecimal(x) {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, x);
    const hi = view.getUint32(0), lo = view.getUint32(4);
    const biased = (hi >>> 20) & 0x7ff;
    let mant = (BigInt(hi & 0xfffff) << 32n) | BigInt(lo);
    let e;
    if (biased === 0) {
      e = -1074;
    } else {
      mant |= 1n << 52n;
      e = biased - 1075;
    }
    if (e >= 0) {
      const d = (mant << BigInt(e)).toString();
      return { d, p: d.length };
    }
    const d = (mant * 5n ** BigInt(-e)).toString();
    return { d, p: d.length + e };
  }

  // Keeps the first k digits, rounding the exact value to nearest, ties to
  // even (as glibc does).
  function roundDigits(d, p, k) {
    if (k >= d.length) return { d: d + '0'.repeat(k - d.length), p };
    if (k < 0) return { d: '', p };
    let kept = d.slice(0, k);
    const rest = d.slice(k);
    const first = rest.charCodeAt(0) - 48;
    const last = k > 0 ? kept.charCodeAt(k - 1) - 48 : 0;
    const up = first > 5 || (first === 5 && (/[1-9]/.test(rest.slice(1)) || last % 2 === 1));
    if (!up) return { d: kept, p };
    const digits = kept.split('');
    let i = digits.length - 1;
    while (i >= 0 && digits[i] === '9') digits[i--] = '0';
    if (i >= 0) {
      digits[i] = String.fromCharCode(digits[i].charCodeAt(0) + 1);
      return { d: digits.join(''), p };
    }
    return { d: '1' + digits.join(''), p: p + 1 };
  }

  function signOf(x) {
    return x < 0 || Object.is(x, -0) ? '-' : '';
  }

  // "%.*f"
  function fmtF(x, prec) {
    if (!isFinite(x)) return isNaN(x) ? 'nan' : signOf(x) + 'inf';
    const sign = signOf(x);
    x = Math.abs(x);
    if (x === 0) return sign + (prec > 0 ? '0.' + '0'.repeat(prec) : '0');
    let { d, p } = exactDecimal(x);
    ({ d, p } = roundDigits(d, p, p + prec));
    let whole, frac;
    if (p <= 0) {
      whole = '0';
      frac = '0'.repeat(-p) + d;
    } else {
      whole = d.slice(0, p);
      frac = d.slice(p);
    }
    frac = frac.padEnd(prec, '0').slice(0, prec);
    return sign + whole + (prec > 0 ? '.' + frac : '');
  }

  // The digits and exponent of "%.*e".
  function eParts(x, prec) {
    let { d, p } = exactDecimal(x);
    ({ d, p } = roundDigits(d, p, prec + 1));
    return { digits: d.slice(0, prec + 1), exp: p - 1 };
  }

  // "%.*e"
  function fmtE(x, prec) {
    if (!isFinite(x)) return isNaN(x) ? 'nan' : signOf(x) + 'inf';
    const sign = signOf(x);
    x = Math.abs(x);
    let digits = '0'.repeat(prec + 1), exp = 0;
    if (x !== 0) ({ digits, exp } = eParts(x, prec));
    const e = Math.abs(exp);
    return sign + digits[0] + (prec > 0 ? '.' + digits.slice(1) : '') +
      (exp < 0 ? 'e-' : 'e+') + (e < 10 ? '0' : '') + e;
  }

  // "%.*g"
  function fmtG(x, prec) {
    if (!isFinite(x)) return isNaN(x) ? 'nan' : signOf(x) + 'inf';
    if (prec === 0) prec = 1;
    const a = Math.abs(x);
    const exp = a === 0 ? 0 : eParts(a, prec - 1).exp;
    let s;
    if (prec > exp && exp >= -4) {
      s = fmtF(x, prec - 1 - exp);
      if (s.indexOf('.') >= 0) s = s.replace(/0+$/, '').replace(/\.$/, '');
    } else {
      s = fmtE(x, prec - 1);
      const at = s.indexOf('e');
      let m = s.slice(0, at);
      if (m.indexOf('.') >= 0) m = m.replace(/0+$/, '').replace(/\.$/, '');
      s = m + s.slice(at);
    }
    return s;
  }

  // ---- the scale of an axis ----

  const AXIS_LINEAR = 0, AXIS_LOG10 = 1;
  const SPACING_ONE = 0, SPACING_TWO = 1, SPACING_FIVE = 2, SPACING_TWO_AND_A_HALF = 3,
    SPACING_OTHER = -2;
  const MAX_TICKS = 10000;
  const MAX_INDEX = 4611686018427387904; // 2^62
  const DBL_MIN = 2.2250738585072014e-308;

  function fitsIndex(v) {
    return v >= -MAX_INDEX && v <= MAX_INDEX;
  }

  function drawableLimit(v, log) {
    if (!isFinite(v)) return false;
    if (!log) return true;
    const data = Math.pow(10, v);
    return isFinite(data) && data >= DBL_MIN;
  }

  // About five intervals of 1, 2 or 5 times a power of ten; null when the
  // limits give no usable trial spacing.
  function scale1(min, max) {
    const factors = [1, 2, 5, 10];
    const bounds = [1.4142135623730951, 3.16228, 7.07107];
    let trial = (max - min) / 5;
    if (!(max > min)) trial = -trial;
    if (!(trial > 0) || !isFinite(trial)) return null;
    const p = Math.floor(Math.log10(trial));
    const power = Math.pow(10, Math.abs(p));
    const mantissa = p >= 0 ? trial / power : trial * power;
    let i = 0;
    while (i < 3 && !(mantissa < bounds[i])) i++;
    const s = p >= 0 ? factors[i] * power : factors[i] / power;
    return { spacing: max > min ? s : -s, kind: i === 3 ? SPACING_ONE : i };
  }

  function spacingType(spacing) {
    const p = Math.floor(Math.log10(spacing));
    let c = 1;
    for (let i = 0; i < Math.abs(p); i++) c *= 10;
    if (p < 0) c = 1 / c;
    const tolerance = Math.abs(c) * 1e-6;
    if (Math.abs(spacing - c) < tolerance) return SPACING_ONE;
    if (Math.abs(spacing - 2 * c) < tolerance) return SPACING_TWO;
    if (Math.abs(spacing - 2.5 * c) < tolerance) return SPACING_TWO_AND_A_HALF;
    if (Math.abs(spacing - 5 * c) < tolerance) return SPACING_FIVE;
    return SPACING_OTHER;
  }

  function subtickIntervals(min, max, epsilon, sub) {
    return Math.floor((max + epsilon) / sub) - Math.ceil((min - epsilon) / sub);
  }

  // A plan: {min, max, log, reversed, spacing (0 automatic), subsub (a log
  // axis's spacing in data units), userSubsub, round, far, omit, fixed (the
  // spacing of the first view, taken as it is)}. Null for limits that
  // cannot be drawn.
  function chooseSpacing(plan, axis) {
    const { min, max } = plan;
    if (plan.fixed > 0) return { spacing: plan.fixed, kind: spacingType(plan.fixed) };
    if (plan.log) {
      if (axis.userSubsub) {
        const count = (Math.pow(10, max) - Math.pow(10, min)) / plan.subsub;
        if (!(count <= MAX_TICKS)) axis.userSubsub = false;
      }
      const s = scale1(min, max);
      if (s === null) return null;
      if (s.spacing <= 1) return { spacing: 1, kind: SPACING_ONE };
      return s;
    }
    if (plan.spacing === 0) return scale1(min, max);
    if (!isFinite(plan.spacing) || !((max - min) / plan.spacing <= MAX_TICKS))
      return scale1(min, max);
    return { spacing: plan.spacing, kind: spacingType(plan.spacing) };
  }

  function tickRange(plan, spacing, userSubsub) {
    const { min, max, log } = plan;
    const r = { min, max, first: 1, last: 0 };
    const epsilon = 1e-6 * (max - min);
    if (!plan.round) {
      const lo = Math.ceil((min - epsilon) / spacing);
      const hi = Math.floor((max + epsilon) / spacing);
      if (fitsIndex(lo) && fitsIndex(hi)) {
        r.first = lo;
        r.last = hi;
      }
    } else if (!userSubsub) {
      let lo = Math.floor((min + epsilon) / spacing);
      let hi = Math.ceil((max - epsilon) / spacing);
      const roundMin = drawableLimit(spacing * lo, log);
      const roundMax = drawableLimit(spacing * hi, log);
      if (!roundMin) lo = Math.ceil((min - epsilon) / spacing);
      if (!roundMax) hi = Math.floor((max + epsilon) / spacing);
      if (fitsIndex(lo) && fitsIndex(hi)) {
        r.first = lo;
        r.last = hi;
        if (roundMin) r.min = spacing * lo;
        if (roundMax) r.max = spacing * hi;
      }
    } else {
      const a = Math.pow(10, min), b = Math.pow(10, max);
      const delta = 1e-6 * (b - a);
      const s = plan.subsub;
      const lo = Math.floor((a + delta) / s);
      const hi = Math.ceil((b - delta) / s);
      if (lo > 0 && lo * s >= DBL_MIN) r.min = Math.log10(lo * s);
      if (isFinite(hi * s)) r.max = Math.log10(hi * s);
      r.first = r.last = 0;
    }
    return r;
  }

  function chooseSubticks(axis, min, max, spacing, kind, log) {
    const epsilon = 1e-6 * (max - min);
    let sub;
    switch (kind) {
      case SPACING_ONE:
        sub = spacing / 10;
        if (subtickIntervals(min, max, epsilon, sub) > 29) {
          sub = spacing / 5;
          if (subtickIntervals(min, max, epsilon, sub) > 29) sub = spacing / 2;
        }
        break;
      case SPACING_TWO: sub = spacing / 2; break;
      case SPACING_FIVE:
      case SPACING_TWO_AND_A_HALF: sub = spacing / 5; break;
      default: sub = spacing; break;
    }
    if (log && sub <= 1) sub = 1;
    const lo = Math.ceil((min - epsilon) / sub);
    const hi = Math.floor((max + epsilon) / sub);
    axis.hasSubticks = false;
    axis.subtickSpacing = sub;
    axis.minSubtick = 1;
    axis.maxSubtick = 0;
    if (fitsIndex(lo) && fitsIndex(hi)) {
      axis.minSubtick = lo;
      axis.maxSubtick = hi;
      axis.hasSubticks = kind !== SPACING_OTHER && hi - lo < 30;
    }
  }

  // The Axis and Transform records of a plan over a plot area from `from`
  // to `to` (user coordinates); null for limits that cannot be drawn.
  function prepareAxis(plan, from, to) {
    if (!(plan.min < plan.max) || !isFinite(plan.min) || !isFinite(plan.max) ||
        !isFinite(plan.max - plan.min))
      return null;
    if (plan.time) return prepareTimeAxis(plan, from, to);
    const axis = { userSubsub: plan.userSubsub };
    const chosen = chooseSpacing(plan, axis);
    if (chosen === null) return null;
    const ticks = tickRange(plan, chosen.spacing, axis.userSubsub);
    chooseSubticks(axis, ticks.min, ticks.max, chosen.spacing, chosen.kind, plan.log);
    const trans = {
      dataMin: ticks.min, dataMax: ticks.max, dataRange: ticks.max - ticks.min,
      reversed: plan.reversed, from, range: to - from,
    };
    if (!(trans.dataRange > 0)) return null;
    Object.assign(axis, {
      kind: plan.log ? AXIS_LOG10 : AXIS_LINEAR, spacing: chosen.spacing,
      minTick: ticks.first, maxTick: ticks.last,
      hasLogSubsub: plan.log && ticks.max - ticks.min <= 5 + 1e-6,
      subsubSpacing: plan.subsub, useFar: plan.far, omit: plan.omit,
    });
    return { axis, trans };
  }

  // A time axis keeps its limits; its ticks are laid out with its labels.
  function prepareTimeAxis(plan, from, to) {
    const lo = Math.max(plan.min, -TIME_LIMIT), hi = Math.min(plan.max, TIME_LIMIT);
    if (!(hi > lo)) return null;
    const trans = { dataMin: lo, dataMax: hi, dataRange: hi - lo, reversed: plan.reversed, from, range: to - from };
    const axis = {
      kind: AXIS_LINEAR, time: plan.time, spacing: (hi - lo) / 5, minTick: 0, maxTick: -1,
      hasSubticks: false, hasLogSubsub: false, userSubsub: false, useFar: plan.far, omit: plan.omit,
    };
    return { axis, trans };
  }

  function mapData(t, v) {
    let f = (v - t.dataMin) / t.dataRange;
    if (t.reversed) f = 1 - f;
    return t.from + t.range * f;
  }
  function mapArea(t, f) {
    return t.from + t.range * f;
  }
  function mapEdge(t, v) {
    return mapArea(t, (v - t.dataMin) / t.dataRange);
  }
  // The axis value at a user coordinate (the data mapping undone).
  function unmap(t, u) {
    let f = (u - t.from) / t.range;
    if (t.reversed) f = 1 - f;
    return t.dataMin + f * t.dataRange;
  }

  // Integer indices from first to last, as C's 64-bit loop gives them
  // (where a negative zero is zero).
  function eachIndex(first, last, fn) {
    first += 0;
    if (!(first <= last)) return;
    if (Math.abs(first) < 2 ** 53 && Math.abs(last) < 2 ** 53) {
      for (let k = first; k <= last; k++) fn(k + 0);
      return;
    }
    const lo = BigInt(first), hi = BigInt(last);
    for (let k = lo; k <= hi; k++) fn(Number(k));
  }
  // The same, while fn returns true.
  function eachIndexWhile(first, last, fn) {
    first += 0;
    if (!(first <= last)) return;
    if (Math.abs(first) < 2 ** 53 && Math.abs(last) < 2 ** 53) {
      for (let k = first; k <= last; k++) if (!fn(k + 0)) return;
      return;
    }
    const lo = BigInt(first), hi = BigInt(last);
    for (let k = lo; k <= hi; k++) if (!fn(Number(k))) return;
  }

  // ---- tick labels ----

  function decimals(prec, q) {
    const s = fmtF(q, prec);
    const point = s.indexOf('.');
    if (point < 0) return 0;
    let count = 0;
    for (let i = 1; point + i < s.length; i++) {
      const c = s[point + i];
      if (c < '0' || c > '9') break;
      if (c !== '0') count = i;
    }
    return count;
  }

  function decimalsForSpacing(prec, q) {
    const d = decimals(prec, q);
    if (!(q > 0) || !isFinite(q)) return d;
    if (Math.pow(10, -d) <= 1e-3 * q) return d;
    if (Math.abs(parseFloat(fmtF(q, d)) - q) <= 1e-6 * q) return d;
    let wider = 8 - Math.floor(Math.log10(q));
    if (wider > 40) wider = 40;
    return wider > prec ? decimals(wider, q) : d;
  }

  const LABEL_SIZE = 63; // the bytes a label holds
  const LABEL_LINE = 1.2; // ems between labels one above the other
  const TEXT_ABOVE = 0.9, TEXT_BELOW = 0.25, TEXT_CAP = 0.72; // a line's extent, ems

  // The text of the label at `value` (data units), for the axis's scale;
  // `r` overrides the spacing that sets the decimals; `usual` counts the
  // decimals at the usual precision only.
  function tickLabel(axis, t, value, r, usual) {
    let lo = t.dataMin, hi = t.dataMax;
    const log = axis.kind === AXIS_LOG10;
    if (log) {
      lo = Math.pow(10, lo);
      hi = Math.pow(10, hi);
    }
    const powers = (lo !== 0 && Math.abs(Math.log10(Math.abs(lo))) >= 4) ||
      (hi !== 0 && Math.abs(Math.log10(Math.abs(hi))) >= 4);
    if (r === undefined) r = log ? axis.subsubSpacing : axis.spacing;
    const decades = log && !axis.userSubsub;
    let text;
    const places = (prec, q) => (usual ? decimals(prec, q) : decimalsForSpacing(prec, q));
    if (!powers) {
      text = decades ? fmtG(value, 9) : fmtF(value, places(9, r));
      return text.slice(0, LABEL_SIZE);
    }
    let e = fmtE(value, 6);
    let at = e.indexOf('e');
    let n = parseInt(e.slice(at + 1), 10);
    if (decades) return '10\\sp' + n + '\\ep';
    if (value === 0) return '0';
    let mantissa = parseFloat(e.slice(0, at));
    const d = places(6, r / Math.pow(10, n));
    if (d > 6) {
      e = fmtE(value, d);
      at = e.indexOf('e');
      n = parseInt(e.slice(at + 1), 10);
      mantissa = parseFloat(e.slice(0, at));
    }
    return (fmtF(mantissa, d) + '\\r6\\mu10\\sp' + n + '\\ep').slice(0, LABEL_SIZE);
  }

  // Each kind of axis: how its marks are laid out and labelled. A time
  // axis is one more entry of this kind.
  const scales = {
    [AXIS_LINEAR]: { label: tickLabel },
    [AXIS_LOG10]: { label: tickLabel },
  };
  function labelOf(axis, t, value, r) {
    return scales[axis.kind].label(axis, t, value, r);
  }

  // ---- labels relative to an offset ----
  // On a linear axis whose spacing is far smaller than its values, where
  // the labels at the usual precision would read alike, the ticks are
  // labelled as distances from a round number near them, which is written
  // once at the axis's end.

  const pow10 = (j) => parseFloat('1e' + j); // as exact as the C library's pow
  function nearbyInt(x) { // rounding half to even
    const r = Math.round(x);
    return Math.abs(x % 1) === 0.5 && r % 2 !== 0 ? r - 1 : r;
  }
  function roundToPower(v, j) {
    if (j >= 0) {
      const p = pow10(j);
      return nearbyInt(v / p) * p;
    }
    const p = pow10(-j);
    return nearbyInt(v * p) / p;
  }
  // The shortest mantissa (up to 17 digits) that reads back as x.
  function offsetText(x) {
    const magnitude = Math.abs(x), sign = x < 0 ? '-' : '+';
    let precision = 0, text = '';
    for (; precision < 17; precision++) {
      text = fmtE(magnitude, precision);
      if (parseFloat(text) === magnitude) break;
    }
    if (precision === 17) text = fmtE(magnitude, 17);
    const at = text.indexOf('e'), n = parseInt(text.slice(at + 1), 10);
    if (n >= 4 || n <= -4) return (sign + text.slice(0, at) + '\\r6\\mu10\\sp' + n + '\\ep').slice(0, LABEL_SIZE);
    return (sign + fmtF(magnitude, Math.max(0, precision - n))).slice(0, LABEL_SIZE);
  }
  function chooseTickOffset(axis, t) {
    const none = { used: false };
    if (axis.kind !== AXIS_LINEAR || !(axis.spacing > 0)) return none;
    let first = 0, last = 0, count = 0, previous = null, alike = false;
    const epsilon = 1e-6 * t.dataRange;
    eachIndexWhile(axis.minTick, axis.maxTick, (k) => {
      const v = k * axis.spacing;
      if (v < t.dataMin - epsilon || v > t.dataMax + epsilon) return true;
      if (count === 0) first = v;
      last = v;
      if (++count > 1000) return false;
      const text = tickLabel(axis, t, v, undefined, true);
      if (previous === text) alike = true;
      previous = text;
      return true;
    });
    if (count < 2 || count > 1000 || !alike) return none;
    const range = last - first;
    if (!(range > 0) || !isFinite(range)) return none;
    const k0 = Math.ceil(Math.log10(range));
    const limit = pow10(k0 + 1), middle = first + range / 2;
    let offset = roundToPower(middle, k0);
    for (let j = Math.floor(Math.log10(Math.max(Math.abs(first), Math.abs(last)))); j > k0; j--) {
      const candidate = roundToPower(middle, j);
      if (Math.abs(first - candidate) < limit && Math.abs(last - candidate) < limit) {
        offset = candidate;
        break;
      }
    }
    if (offset === 0) return none;
    const relative = Object.assign({}, t, { dataMin: first - offset, dataMax: last - offset });
    relative.dataRange = relative.dataMax - relative.dataMin;
    return { used: true, offset, relative, text: offsetText(offset) };
  }
  function axisLabel(axis, t, offset, value) {
    if (!offset.used) return labelOf(axis, t, value);
    let relative = value - offset.offset;
    if (Math.abs(relative) < 1e-6 * axis.spacing) relative = 0;
    return tickLabel(axis, offset.relative, relative);
  }

  // The least n of 1, 2, 5, 10, 20, 50, ... for which labels on every n-th
  // tick keep apart (one above the other on a vertical axis, where only
  // the font size counts).
  function labelStep(fig, a, horizontal, offset, skipsOrigin) {
    const axis = a.axis, t = a.t, F = fig.font.size;
    const index = [], pos = [], width = [];
    eachIndexWhile(axis.minTick, axis.maxTick, (k) => {
      const v = k * axis.spacing;
      if (!within(t, v) || skipsOrigin(v)) return true;
      // an axis of a million ticks is not labelled less legibly for being
      // measured at its first few thousand
      if (index.length >= 5000) return false;
      index.push(k);
      pos.push(mapData(t, v));
      width.push(horizontal ? layOutLabel(fig.font,
        axisLabel(axis, t, offset, axis.kind === AXIS_LOG10 ? Math.pow(10, v) : v)).width * F : 0);
      return true;
    });
    const apart = (p, w) => {
      for (let i = 1; i < p.length; i++) {
        const needed = horizontal ? (w[i - 1] + w[i]) / 2 : LABEL_LINE * F;
        if (Math.abs(p[i] - p[i - 1]) < needed) return false;
      }
      return true;
    };
    for (let power = 1; power < 2 ** 40; power *= 10)
      for (const n of [1, 2, 5]) {
        const every = n * power, p = [], w = [];
        for (let i = 0; i < index.length; i++)
          if (index[i] % every === 0) {
            p.push(pos[i]);
            w.push(width[i]);
          }
        if (p.length <= 1 || apart(p, w)) return every;
      }
    return 1;
  }

  // The text at an axis's end (an offset): the x axis's right-aligned with
  // its end on the line of the axis label, the y axis's over (or under) its
  // column of tick labels.
  // It is moved onto the page's square where it would leave it.
  function endText(fig, l, horizontal, text, F) {
    const f = l.frame;
    let e;
    if (horizontal) {
      const out = f.P * (f.T >= 0 ? 0.875 : 2.125) * Math.abs(f.T) + 1.2 * F + f.h;
      e = { text, x: f.right, y: f.xAtTop ? f.ya + out : f.ya - out, h: 'r', v: f.xAtTop ? 'b' : 't' };
    } else {
      e = {
        text, x: f.yAtRight ? f.xa + f.c : f.xa - f.c, h: f.yAtRight ? 'l' : 'r',
        y: f.xAtTop ? f.bottom - 0.75 * F - f.h : f.top + 0.75 * F + f.h, v: f.xAtTop ? 't' : 'b',
      };
    }
    moveOnto(pageSquare(fig), layOutLabel(fig.font, text).width * F, F, e);
    return e;
  }

  // The page's square (the figure's drawing area) in its user coordinates.
  function pageSquare(fig) {
    const m = fig.toDevice, det = m[0] * m[3] - m[1] * m[2];
    const toUser = (X, Y) => [(m[3] * (X - m[4]) - m[2] * (Y - m[5])) / det,
      (-m[1] * (X - m[4]) + m[0] * (Y - m[5])) / det];
    const [x0, y0] = toUser(0, 0), [x1, y1] = toUser(fig.side, fig.side);
    return { x0: Math.min(x0, x1), y0: Math.min(y0, y1), x1: Math.max(x0, x1), y1: Math.max(y0, y1) };
  }

  // Moves an upright label (text, x, y, h, v) of a width into the box.
  function moveOnto(box, width, F, e) {
    if (!isFinite(width) || !isFinite(F)) return;
    const along = e.h === 'c' ? -width / 2 : e.h === 'r' ? -width : 0;
    const base = e.v === 'b' ? TEXT_BELOW * F : e.v === 'c' ? -TEXT_CAP * F / 2 : e.v === 't' ? -TEXT_CAP * F : 0;
    const inward = (lo, hi, min, max) => (lo < min ? min - lo : hi > max ? Math.max(max - hi, min - lo) : 0);
    e.x += inward(e.x + along, e.x + along + width, box.x0, box.x1);
    e.y += inward(e.y + base - TEXT_BELOW * F, e.y + base + TEXT_ABOVE * F, box.y0, box.y1);
  }

  // Once both axes have their marks: x labels moved onto the page, y
  // labels written smaller where the page has no room for their column
  // (and the y axis label beyond it), the lowest y label clear of an x
  // label at the corner, and the text at each axis's end.
  function fitLabels(fig, l) {
    const f = l.frame, F = fig.font.size, box = pageSquare(fig);
    const width = (text, size) => layOutLabel(fig.font, text).width * size;
    const labelled = (marks) => [...marks.ticks, ...marks.subsubticks].filter((m) => m.label);
    for (const m of labelled(l.xMarks)) moveOnto(box, width(m.label.text, F), F, m.label);
    let scale = 1;
    const ys = labelled(l.yMarks);
    if (ys.length) {
      const room = f.yAtRight ? box.x1 - (f.xa + f.c) : (f.xa - f.c) - box.x0;
      const turned = !!fig.turnedYLabel;
      const beyond = turned ? 1.4 * F : 0;
      const widest = Math.max(0, ...ys.map((m) => width(m.label.text, F)));
      const needed = (turned ? 1.15 : 1) * widest;
      if (widest > 0 && needed + beyond > room) scale = Math.min(1, Math.max(0.25, (room - beyond) / needed));
    }
    l.yMarks.scale = scale;
    // the corner
    let reach = 0, raised = false;
    for (const m of l.xMarks.ticks) {
      if (!m.label) continue;
      const text = m.label.text, half = width(text, F) / 2, x = m.label.x;
      const r = f.yAtRight ? x + half - f.xa : f.xa - (x - half);
      reach = Math.max(reach, r);
      const sp = text.indexOf('\\sp');
      if (r > f.c && sp >= 0) {
        const start = x - half + width(text.slice(0, sp), F);
        if (f.yAtRight || start < f.xa - f.c) raised = true;
      }
    }
    if (reach > f.c) {
      const G = F * scale, rise = raised ? (TEXT_ABOVE - TEXT_CAP) * F : 0;
      for (const m of l.yMarks.ticks) {
        if (!m.label) continue;
        const y = m.label.y;
        const into = f.xAtTop ? (y + TEXT_CAP * G / 2) - (f.ya + f.c - rise)
          : (f.ya - f.c + rise) - (y - TEXT_CAP * G / 2);
        if (into > 0.08 * G && into < TEXT_CAP * G + f.c) m.label.y += f.xAtTop ? -into : into;
      }
    }
    if (l.xMarks.endText) l.xMarks.end = endText(fig, l, true, l.xMarks.endText, F);
    if (l.yMarks.endText) l.yMarks.end = endText(fig, l, false, l.yMarks.endText, F * scale);
  }

  // ---- time axes: calendar ticks and concise labels ----

  // A time axis holds seconds since 1970 UTC. Its ticks fall on calendar
  // units chosen from the span and the axis's room, in UTC or in a time
  // zone; each label says only what changes at its level, and what the
  // labels share is written once at the axis's end.
  const TIME_LIMIT = 1e14;
  const TIME_ROOM_X = 8, TIME_ROOM_Y = 6, TIME_LABEL_GAP = 0.6;
  const YEAR = 0, MONTH = 1, WEEK = 2, DAY = 3, HOUR = 4, MINUTE = 5, SECOND = 6, MICROSECOND = 7;
  const UNIT_SECONDS = [31556952, 2629746, 604800, 86400, 3600, 60, 1, 1e-6];
  const FIXED_STEPS = [
    [MICROSECOND, 1], [MICROSECOND, 2], [MICROSECOND, 5], [MICROSECOND, 10], [MICROSECOND, 20],
    [MICROSECOND, 50], [MICROSECOND, 100], [MICROSECOND, 200], [MICROSECOND, 500],
    [MICROSECOND, 1000], [MICROSECOND, 2000], [MICROSECOND, 5000], [MICROSECOND, 10000],
    [MICROSECOND, 20000], [MICROSECOND, 50000], [MICROSECOND, 100000], [MICROSECOND, 200000],
    [MICROSECOND, 500000], [SECOND, 1], [SECOND, 5], [SECOND, 10], [SECOND, 15], [SECOND, 30],
    [MINUTE, 1], [MINUTE, 5], [MINUTE, 10], [MINUTE, 15], [MINUTE, 30], [HOUR, 1], [HOUR, 3],
    [HOUR, 6], [HOUR, 12], [DAY, 1], [DAY, 2], [WEEK, 1], [MONTH, 1], [MONTH, 3], [MONTH, 6],
  ].map(([unit, n]) => ({ unit, n }));
  const MAX_SUBTICK_INTERVALS = 30;
  const MAX_INSTANTS = 100000;
  const MONTH_NAMES = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

  function floorDiv(a, b) {
    return Math.floor(a / b);
  }
  function daysFromCivil(y, m, d) {
    y -= m <= 2 ? 1 : 0;
    const era = floorDiv(y, 400), yoe = y - era * 400;
    const doy = Math.floor((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1;
    const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
    return era * 146097 + doe - 719468;
  }
  function civilFromDays(z) {
    z += 719468;
    const era = floorDiv(z, 146097), doe = z - era * 146097;
    const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365);
    const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
    const mp = Math.floor((5 * doy + 2) / 153);
    const day = doy - Math.floor((153 * mp + 2) / 5) + 1;
    const month = mp < 10 ? mp + 3 : mp - 9;
    return { year: yoe + era * 400 + (month <= 2 ? 1 : 0), month, day };
  }
  function weekdayFromDays(d) { // 0 for Monday
    return ((d % 7) + 7 + 3) % 7;
  }
  function civilFromSeconds(s) {
    const days = floorDiv(s, 86400), rest = s - days * 86400;
    const c = civilFromDays(days);
    c.hour = Math.floor(rest / 3600);
    c.minute = Math.floor((rest % 3600) / 60);
    c.second = rest % 60;
    return c;
  }

  // A zone of the tz database as the browser knows it; its rules are read
  // from 1800 to 2200, beyond which the offset at the nearer end holds, as
  // graph reads them. UTC needs no look-up.
  const ZONE_FROM = -5364662400, ZONE_TO = 7258118400;
  function TimeZone(name) {
    this.name = name || '';
    this.utc = !name || name === 'UTC' || name === 'Z';
    this.offsets = new Map();
    if (!this.utc)
      this.format = new Intl.DateTimeFormat('en-US', {
        timeZone: name, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
        hour: 'numeric', minute: 'numeric', second: 'numeric', era: 'short',
      });
  }
  // Seconds east of UTC at a whole second.
  TimeZone.prototype.offsetAt = function (utc) {
    if (this.utc) return 0;
    const t = Math.min(Math.max(utc, ZONE_FROM), ZONE_TO);
    let o = this.offsets.get(t);
    if (o !== undefined) return o;
    const f = {};
    for (const p of this.format.formatToParts(new Date(t * 1000))) f[p.type] = p.value;
    let year = Number(f.year);
    if (f.era === 'BC' || f.era === 'B') year = 1 - year;
    const local = daysFromCivil(year, Number(f.month), Number(f.day)) * 86400 +
      Number(f.hour) * 3600 + Number(f.minute) * 60 + Number(f.second);
    o = local - t;
    if (this.offsets.size > 50000) this.offsets.clear();
    this.offsets.set(t, o);
    return o;
  };
  // The instants whose wall-clock time is `wall`: none in a gap, two in
  // the hour repeated when clocks go back.
  TimeZone.prototype.toUtc = function (wall) {
    const c = [this.offsetAt(wall - 86400), this.offsetAt(wall + 86400)];
    const out = [];
    for (let i = 0; i < 2; i++) {
      if (i === 1 && c[1] === c[0]) break;
      const u = wall - c[i];
      if (this.offsetAt(u) === c[i]) out.push(u);
    }
    if (out.length === 2 && out[1] < out[0]) out.reverse();
    return out;
  };
  // The first instant showing `wall`, or in a gap the instant it ends.
  TimeZone.prototype.firstAtOrAfter = function (wall) {
    const out = this.toUtc(wall);
    if (out.length) return out[0];
    const before = this.offsetAt(wall - 86400);
    // the change is the first instant after wall - before - 1 day whose
    // offset is no longer `before`, at or before wall - before
    let a = wall - before - 86400, b = wall - before;
    if (this.offsetAt(b) === before) return b;
    while (b - a > 1) {
      const m = a + Math.floor((b - a) / 2);
      if (this.offsetAt(m) === before) a = m;
      else b = m;
    }
    return b;
  };
  // The least and greatest offsets between two instants: sampled at least
  // every fortnight, which no change of offset goes back within.
  TimeZone.prototype.offsetBounds = function (from, to) {
    let least = this.offsetAt(from), greatest = least;
    if (this.utc) return [0, 0];
    const a = Math.max(from, ZONE_FROM - 1), b = Math.min(to, ZONE_TO + 1);
    const n = Math.min(2000, Math.ceil(Math.max(0, b - a) / (14 * 86400)));
    for (let i = 1; i <= n; i++) {
      const o = this.offsetAt(Math.round(a + (b - a) * i / n));
      least = Math.min(least, o);
      greatest = Math.max(greatest, o);
    }
    const o = this.offsetAt(to);
    return [Math.min(least, o), Math.max(greatest, o)];
  };

  function leadingDigit(n) {
    while (n >= 10) n = Math.floor(n / 10);
    return n;
  }
  function subtickChoices(s) {
    const u = s.unit, n = s.n, st = (unit, k) => ({ unit, n: k });
    switch (u) {
      case MICROSECOND:
      case YEAR: {
        const lead = leadingDigit(n);
        if (u === YEAR && n === 1) return [st(MONTH, 1), st(MONTH, 3)];
        if (u === YEAR && n === 2) return [st(MONTH, 3), st(MONTH, 6), st(YEAR, 1)];
        if (u === YEAR && n === 5) return [st(YEAR, 1)];
        if (u === MICROSECOND && n === 1) return [];
        if (lead === 1) return [st(u, n / 10), st(u, n / 5), st(u, n / 2)];
        if (lead === 2) return [st(u, n / 2)];
        return [st(u, n / 5)];
      }
      case SECOND:
        if (n === 1) return [st(MICROSECOND, 100000), st(MICROSECOND, 200000), st(MICROSECOND, 500000)];
        if (n === 5) return [st(SECOND, 1)];
        if (n === 10) return [st(SECOND, 1), st(SECOND, 5)];
        if (n === 15) return [st(SECOND, 5)];
        return [st(SECOND, 5), st(SECOND, 10)];
      case MINUTE:
        if (n === 1) return [st(SECOND, 10), st(SECOND, 15), st(SECOND, 30)];
        if (n === 5) return [st(MINUTE, 1)];
        if (n === 10) return [st(MINUTE, 1), st(MINUTE, 5)];
        if (n === 15) return [st(MINUTE, 5)];
        return [st(MINUTE, 5), st(MINUTE, 10)];
      case HOUR:
        if (n === 1) return [st(MINUTE, 10), st(MINUTE, 15), st(MINUTE, 30)];
        if (n === 3) return [st(HOUR, 1)];
        if (n === 6) return [st(HOUR, 1), st(HOUR, 3)];
        return [st(HOUR, 1), st(HOUR, 3), st(HOUR, 6)];
      case DAY:
        if (n === 1) return [st(HOUR, 1), st(HOUR, 3), st(HOUR, 6), st(HOUR, 12)];
        return [st(HOUR, 6), st(HOUR, 12), st(DAY, 1)];
      case WEEK: return [st(DAY, 1)];
      case MONTH:
        if (n === 1) return [st(DAY, 1)];
        if (n === 3) return [st(MONTH, 1)];
        return [st(MONTH, 1), st(MONTH, 3)];
    }
    return [];
  }
  function stepSeconds(s) {
    return UNIT_SECONDS[s.unit] * s.n;
  }
  function chooseTimeStep(span, room) {
    room = Math.max(1, room);
    for (const s of FIXED_STEPS) if (span / stepSeconds(s) <= room) return s;
    for (let power = 1; ; power *= 10)
      for (const m of [1, 2, 5]) {
        const s = { unit: YEAR, n: m * power };
        if (span / stepSeconds(s) <= room || power > 9.2e16) return s;
      }
  }

  // Instants to the microsecond: {sec, usec}.
  function seconds(i) {
    return i.sec + i.usec * 1e-6;
  }
  function instantBefore(a, b) {
    return a.sec < b.sec || (a.sec === b.sec && a.usec < b.usec);
  }

  // The instants of steps between two times (with a tolerance of a
  // millionth of the span) in a zone.
  function StepInstants(zone, t0, t1) {
    this.zone = zone;
    const eps = 1e-6 * (t1 - t0);
    this.lo = t0 - eps;
    this.hi = t1 + eps;
    this.first = Math.floor(this.lo);
    this.last = Math.ceil(this.hi);
    [this.least, this.greatest] = zone.offsetBounds(this.first - 1, this.last + 1);
  }
  StepInstants.prototype.list = function (s) {
    const out = [], z = this.zone;
    const keep = (i) => {
      const t = seconds(i);
      if (t >= this.lo && t <= this.hi && out.length < MAX_INSTANTS) out.push(i);
    };
    const wallMultiples = (step) => {
      let w = floorDiv(this.first + this.least, step) * step;
      const end = this.last + this.greatest;
      for (let count = 0; w <= end && count < MAX_INSTANTS; w += step, count++)
        for (const u of z.toUtc(w)) keep({ sec: u, usec: 0 });
    };
    const dates = (take) => {
      const d0 = floorDiv(this.first + this.least, 86400) - 1;
      const d1 = floorDiv(this.last + this.greatest, 86400) + 1;
      for (let d = d0; d <= d1 && out.length < MAX_INSTANTS; d++)
        if (take(d)) keep({ sec: z.firstAtOrAfter(d * 86400), usec: 0 });
    };
    const wallDate = (secs) => civilFromDays(floorDiv(secs, 86400));
    switch (s.unit) {
      case MICROSECOND: {
        const base = this.first, n = s.n;
        let m = Math.ceil((this.lo - base) * 1e6 / n) * n;
        for (let count = 0; count < MAX_INSTANTS; count++, m += n) {
          const q = floorDiv(m, 1000000);
          const i = { sec: base + q, usec: m - q * 1000000 };
          if (seconds(i) > this.hi) break;
          keep(i);
        }
        break;
      }
      case SECOND: wallMultiples(s.n); break;
      case MINUTE: wallMultiples(60 * s.n); break;
      case HOUR: wallMultiples(3600 * s.n); break;
      case DAY:
      case WEEK:
        if (s.unit === WEEK) dates((d) => weekdayFromDays(d) === 0);
        else if (s.n === 1) dates(() => true);
        else dates((d) => {
          const day = civilFromDays(d).day;
          return day % 2 === 1 && day <= 29;
        });
        break;
      case MONTH: {
        const a = wallDate(this.first + this.least), b = wallDate(this.last + this.greatest);
        let index = a.year * 12 + (a.month - 1);
        const end = b.year * 12 + (b.month - 1) + 1;
        index = floorDiv(index, s.n) * s.n;
        for (; index <= end && out.length < MAX_INSTANTS; index += s.n) {
          const year = floorDiv(index, 12), month = index - year * 12 + 1;
          keep({ sec: z.firstAtOrAfter(daysFromCivil(year, month, 1) * 86400), usec: 0 });
        }
        break;
      }
      case YEAR: {
        const y = wallDate(this.first + this.least).year, y1 = wallDate(this.last + this.greatest).year;
        for (let year = floorDiv(y, s.n) * s.n; year <= y1 + 1 && out.length < MAX_INSTANTS; year += s.n)
          keep({ sec: z.firstAtOrAfter(daysFromCivil(year, 1, 1) * 86400), usec: 0 });
        break;
      }
    }
    out.sort((a, b) => (instantBefore(a, b) ? -1 : instantBefore(b, a) ? 1 : 0));
    return out.filter((i, k) => k === 0 || i.sec !== out[k - 1].sec || i.usec !== out[k - 1].usec);
  };

  const L_YEAR = 0, L_MONTH = 1, L_DAY = 2, L_HOUR = 3, L_MINUTE = 4, L_SECOND = 5, L_FRACTION = 6;
  function levelOf(u) {
    return [L_YEAR, L_MONTH, L_DAY, L_DAY, L_HOUR, L_MINUTE, L_SECOND, L_FRACTION][u];
  }
  function fieldOf(f, level) {
    switch (level) {
      case L_MONTH: return f.month;
      case L_DAY: return f.day;
      case L_HOUR: return f.hour;
      case L_MINUTE: return f.minute;
      case L_SECOND: return f.second;
      default: return f.usec;
    }
  }
  function changedLevel(a, b) {
    if (a.year !== b.year) return L_YEAR;
    for (let l = L_MONTH; l <= L_FRACTION; l++) if (fieldOf(a, l) !== fieldOf(b, l)) return l;
    return L_FRACTION + 1;
  }
  function startsUnit(f, level) {
    for (let l = level + 1; l <= L_FRACTION; l++)
      if (fieldOf(f, l) !== (l === L_MONTH || l === L_DAY ? 1 : 0)) return false;
    return true;
  }
  const pad = (v, n) => String(v).padStart(n, '0');
  function isoText(f, level) {
    const y = f.year;
    let text = y >= 0 && y <= 9999 ? pad(y, 4) : String(y);
    if (level >= L_MONTH) text += '-' + pad(f.month, 2);
    if (level >= L_DAY) text += '-' + pad(f.day, 2);
    if (level >= L_MINUTE) text += ' ' + pad(f.hour, 2) + ':' + pad(f.minute, 2);
    if (level >= L_SECOND) text += ':' + pad(f.second, 2);
    return text;
  }
  function startLabel(f, level) {
    switch (level) {
      case L_YEAR: return String(f.year);
      case L_MONTH: return MONTH_NAMES[f.month - 1];
      case L_DAY: return MONTH_NAMES[f.month - 1] + ' ' + f.day;
      case L_HOUR:
      case L_MINUTE: return pad(f.hour, 2) + ':' + pad(f.minute, 2);
      default: return ':' + pad(f.second, 2);
    }
  }
  function stepDecimals(n) {
    let d = 6;
    while (d > 0 && n % 10 === 0) {
      n /= 10;
      d--;
    }
    return d;
  }
  function ownLabel(f, s) {
    switch (s.unit) {
      case YEAR: return String(f.year);
      case MONTH: return MONTH_NAMES[f.month - 1];
      case WEEK: return MONTH_NAMES[f.month - 1] + ' ' + f.day;
      case DAY: return String(f.day);
      case HOUR:
      case MINUTE: return pad(f.hour, 2) + ':' + pad(f.minute, 2);
      case SECOND: return ':' + pad(f.second, 2);
      default: {
        const d = stepDecimals(s.n);
        return '.' + pad(Math.floor(f.usec / Math.pow(10, 6 - d)), d);
      }
    }
  }
  function commonText(f, s) {
    switch (s.unit) {
      case YEAR: return '';
      case MONTH:
      case WEEK: return isoText(f, L_YEAR);
      case DAY: return isoText(f, L_MONTH);
      case HOUR:
      case MINUTE: return isoText(f, L_DAY);
      case SECOND: return isoText(f, L_MINUTE);
      default: return isoText(f, L_SECOND);
    }
  }
  function timeFields(zone, i) {
    const f = civilFromSeconds(i.sec + zone.offsetAt(i.sec));
    f.usec = i.usec;
    return f;
  }

  // The ticks {at, label}, subticks and end text of a time axis from t0
  // to t1 with room for `room` intervals.
  function layOutTimeAxis(zone, t0, t1, room) {
    const out = { ticks: [], subticks: [], common: '', step: null };
    t0 = Math.max(t0, -TIME_LIMIT);
    t1 = Math.min(t1, TIME_LIMIT);
    if (!(t1 > t0)) return out;
    const span = t1 - t0;
    const step = chooseTimeStep(span, room);
    out.step = step;
    const instants = new StepInstants(zone, t0, t1);
    const ticks = instants.list(step);
    const unitLevel = levelOf(step.unit);
    let previous = null;
    ticks.forEach((tick, k) => {
      const f = timeFields(zone, tick);
      let level = unitLevel;
      if (k === 0) {
        for (let l = L_YEAR; l < unitLevel; l++)
          if (startsUnit(f, l)) {
            level = l;
            break;
          }
      } else {
        const changed = changedLevel(previous, f);
        if (changed < unitLevel && startsUnit(f, changed)) level = changed;
      }
      if (step.unit === WEEK && level === L_MONTH) level = unitLevel;
      if (unitLevel > L_DAY && level === L_MONTH) level = L_DAY;
      out.ticks.push({ at: seconds(tick), label: level < unitLevel ? startLabel(f, level) : ownLabel(f, step) });
      previous = f;
    });
    const first = ticks.length ? ticks[0] : { sec: Math.floor(t0), usec: 0 };
    out.common = commonText(timeFields(zone, first), step);
    if (!zone.utc) out.common += (out.common ? ' ' : '') + zone.name;
    for (const sub of subtickChoices(step)) {
      if (span / stepSeconds(sub) > MAX_SUBTICK_INTERVALS) continue;
      for (const i of instants.list(sub)) out.subticks.push(seconds(i));
      break;
    }
    return out;
  }

  // The time layout with the most intervals, up to the axis's room, whose
  // labels keep apart.
  function fittedTimeLayout(fig, a, horizontal, skipsOrigin) {
    const F = fig.font.size, zone = a.axis.time;
    let layout = null;
    for (let room = horizontal ? TIME_ROOM_X : TIME_ROOM_Y; room >= 1; room--) {
      layout = layOutTimeAxis(zone, a.t.dataMin, a.t.dataMax, room);
      const pos = [], width = [];
      for (const tick of layout.ticks) {
        if (skipsOrigin(tick.at)) continue;
        pos.push(mapData(a.t, tick.at));
        width.push(horizontal ? layOutLabel(fig.font, tick.label).width * F : 0);
      }
      let apart = true;
      for (let i = 1; i < pos.length && apart; i++) {
        const needed = horizontal ? (width[i - 1] + width[i]) / 2 + TIME_LABEL_GAP * F : LABEL_LINE * F;
        if (Math.abs(pos[i] - pos[i - 1]) < needed) apart = false;
      }
      if (apart) break;
    }
    return layout;
  }

  // A time as the hover writes it: the date and the time of day in the
  // axis's zone, with the fraction of a second the ticks show.
  function timeCoordinate(zone, step, v) {
    const sec = Math.floor(v), usec = Math.min(999999, Math.round((v - sec) * 1e6));
    const f = timeFields(zone, { sec, usec });
    let text = isoText(f, L_SECOND);
    if (step && step.unit === MICROSECOND) {
      const d = Math.min(6, stepDecimals(step.n) + 1);
      text += '.' + pad(Math.floor(usec / Math.pow(10, 6 - d)), d);
    }
    return zone.utc ? text : text + ' ' + zone.name;
  }

  // ---- the layout of a view ----

  function tickVector(length, h) {
    return length > 0 ? length + h : length - h;
  }

  function placeAxisThroughOrigin(axis, t) {
    let position;
    if (t.dataMin * t.dataMax <= 0) position = 0;
    else if (t.dataMin > 0) position = t.dataMin;
    else position = t.dataMax;
    axis.otherAt = axis.otherAtFar = position;
    const below = position - t.dataMin, above = t.dataMax - position;
    axis.useFar = t.reversed ? below < above : above < below;
  }

  function within(t, v) {
    const epsilon = 1e-6 * t.dataRange;
    return v >= t.dataMin - epsilon && v <= t.dataMax + epsilon;
  }

  // The layout of a figure for a view {x: plan, y: plan}; null when it
  // cannot be drawn.
  function layOut(fig, plans) {
    const [left, bottom, right, top] = fig.area;
    const X = prepareAxis(plans.x, left, right), Y = prepareAxis(plans.y, bottom, top);
    if (X === null || Y === null) return null;
    const l = { xAxis: X.axis, xTrans: X.trans, yAxis: Y.axis, yTrans: Y.trans, grid: fig.grid };
    if (fig.grid !== 4) {
      l.xAxis.otherAt = l.xTrans.dataMin;
      l.xAxis.otherAtFar = l.xTrans.dataMax;
      l.yAxis.otherAt = l.yTrans.dataMin;
      l.yAxis.otherAtFar = l.yTrans.dataMax;
    } else {
      placeAxisThroughOrigin(l.xAxis, l.xTrans);
      placeAxisThroughOrigin(l.yAxis, l.yTrans);
    }
    const f = {};
    f.P = Math.min(right - left, top - bottom);
    f.h = fig.lineWidth >= 0 ? 0.5 * fig.lineWidth : 0;
    f.T = fig.tickSize;
    f.c = f.P * (f.T >= 0 ? 0.75 : 1.75) * Math.abs(f.T) + f.h;
    f.L = tickVector(f.P * f.T, f.h);
    f.xAtTop = !!l.yAxis.useFar;
    f.yAtRight = !!l.xAxis.useFar;
    const place = fig.grid === 4 ? mapData : mapEdge;
    const yNear = place(l.yTrans, l.yAxis.otherAt), yFar = place(l.yTrans, l.yAxis.otherAtFar);
    const xNear = place(l.xTrans, l.xAxis.otherAt), xFar = place(l.xTrans, l.xAxis.otherAtFar);
    f.ya = f.xAtTop ? yFar : yNear;
    f.yb = f.xAtTop ? yNear : yFar;
    f.xa = f.yAtRight ? xFar : xNear;
    f.xb = f.yAtRight ? xNear : xFar;
    f.left = mapArea(l.xTrans, 0);
    f.right = mapArea(l.xTrans, 1);
    f.bottom = mapArea(l.yTrans, 0);
    f.top = mapArea(l.yTrans, 1);
    l.frame = f;
    if (fig.grid !== 0) {
      l.xMarks = layOutTicks(fig, l, true);
      l.yMarks = layOutTicks(fig, l, false);
      fitLabels(fig, l);
    }
    return l;
  }

  function layOutTicks(fig, l, horizontal) {
    const a = horizontal
      ? { axis: l.xAxis, t: l.xTrans, other: l.yAxis, otherT: l.yTrans }
      : { axis: l.yAxis, t: l.yTrans, other: l.xAxis, otherT: l.xTrans };
    const f = l.frame, g = fig.grid;
    const out = { ticks: [], subticks: [], subsubticks: [], zero: null };
    const setMarks = (pos, vec, m) => {
      m.marks = [];
      if (horizontal) {
        const inward = f.xAtTop ? -vec : vec;
        if (g === 2 || g === 3) m.marks.push([pos, f.yb, pos, f.yb - inward]);
        if (g >= 1 && g <= 4) m.marks.push([pos, f.ya, pos, f.ya + inward]);
      } else {
        const inward = f.yAtRight ? -vec : vec;
        if (g === 2 || g === 3) m.marks.push([f.xb, pos, f.xb - inward, pos]);
        if (g >= 1 && g <= 4) m.marks.push([f.xa, pos, f.xa + inward, pos]);
      }
    };
    const markAt = (v, vec) => {
      const pos = mapData(a.t, v);
      const m = { value: v, grid: null, label: null };
      if (g === 3) m.grid = horizontal ? [pos, f.bottom, pos, f.top] : [f.left, pos, f.right, pos];
      setMarks(pos, vec, m);
      return m;
    };
    const plain = !a.axis.omit && !a.axis.userSubsub && !a.axis.time;
    const offset = plain ? chooseTickOffset(a.axis, a.t) : { used: false };
    const skipsOrigin = (v) => g === 4 && a.other.otherAt !== a.otherT.dataMin &&
      a.other.otherAt !== a.otherT.dataMax && Math.abs(v - a.axis.otherAt) < 1e-6 * Math.abs(a.t.dataRange);
    const every = plain ? labelStep(fig, a, horizontal, offset, skipsOrigin) : 1;
    out.endText = offset.used ? offset.text : null;
    out.end = null;
    out.scale = 1;
    const setLabel = (pos, value, m) => {
      const text = axisLabel(a.axis, a.t, offset, value);
      if (horizontal)
        m.label = { text, x: pos, y: f.xAtTop ? f.ya + f.c : f.ya - f.c, h: 'c', v: f.xAtTop ? 'b' : 't' };
      else
        m.label = { text, x: f.yAtRight ? f.xa + f.c : f.xa - f.c, y: pos, h: f.yAtRight ? 'l' : 'r', v: 'c' };
    };
    const axis = a.axis, t = a.t;
    out.ticksDrawn = !axis.omit && !axis.userSubsub;
    if (out.ticksDrawn && axis.time) {
      // calendar ticks, and subticks on the next smaller unit
      const layout = fittedTimeLayout(fig, a, horizontal, skipsOrigin);
      axis.step = layout.step;
      for (const tick of layout.ticks) {
        const m = markAt(tick.at, f.L);
        if (!skipsOrigin(tick.at)) {
          setLabel(mapData(t, tick.at), 0, m);
          m.label.text = tick.label;
        }
        out.ticks.push(m);
      }
      const vec = tickVector(f.P * fig.subtickSize, f.h);
      for (const at of layout.subticks) {
        const m = { value: at, grid: null, label: null };
        setMarks(mapData(t, at), vec, m);
        out.subticks.push(m);
      }
      out.endText = layout.common || null;
    } else if (out.ticksDrawn) {
      eachIndex(axis.minTick, axis.maxTick, (k) => {
        const v = k * axis.spacing;
        if (!within(t, v)) return;
        const m = markAt(v, f.L);
        if (!skipsOrigin(v) && k % every === 0)
          setLabel(mapData(t, v), axis.kind === AXIS_LOG10 ? Math.pow(10, v) : v, m);
        out.ticks.push(m);
      });
      if (axis.hasSubticks) {
        const size = axis.kind === AXIS_LOG10 ? fig.tickSize : fig.subtickSize;
        const vec = tickVector(f.P * size, f.h);
        eachIndex(axis.minSubtick, axis.maxSubtick, (k) => {
          const v = k * axis.subtickSpacing;
          if (!within(t, v)) return;
          const m = { value: v, grid: null, label: null };
          setMarks(mapData(t, v), vec, m);
          out.subticks.push(m);
        });
      }
      if (g !== 4 && axis.kind === AXIS_LINEAR && t.dataMin * t.dataMax < 0) {
        const zero = mapData(t, 0);
        out.zero = horizontal ? [zero, f.bottom, zero, f.top] : [f.left, zero, f.right, zero];
      }
    }
    if (!axis.omit) {
      out.subsubticksDrawn = true;
      const epsilon = 1e-6 * t.dataRange;
      const vec = tickVector(f.P * fig.subtickSize, f.h);
      const add = (v) => {
        if (!within(t, v)) return;
        const m = markAt(v, vec);
        if (axis.userSubsub) setLabel(mapData(t, v), Math.pow(10, v), m);
        out.subsubticks.push(m);
      };
      if (axis.userSubsub) {
        const s = axis.subsubSpacing;
        const first = Math.floor(Math.pow(10, t.dataMin - epsilon) / s);
        const last = Math.ceil(Math.pow(10, t.dataMax + epsilon) / s);
        for (let n = 0; n <= last - first; n++) add(Math.log10((first + n) * s));
      } else if (axis.hasLogSubsub) {
        const first = Math.floor(t.dataMin - epsilon);
        const last = Math.ceil(t.dataMax + epsilon) - 1;
        for (let d = first; d <= last; d++)
          for (let m = 1; m <= 9; m++) add(d + Math.log10(m));
      }
    }
    return out;
  }

  // ---- label text: escapes, runs and widths ----

  // The glyphs of a label in ems of its font: [{code, x, y, scale}], and
  // its width. Tick labels hold digits, signs and the escapes of powers of
  // ten; other escapes are read as the library reads the common ones.
  function layOutLabel(font, text) {
    const glyphs = [];
    let x = 0, y = 0, scale = 1, widest = 0;
    const scripts = [];
    const advance = (code) => (code >= 32 && code < 256 ? font.advance[code - 32] : 0.5);
    for (let i = 0; i < text.length; i++) {
      let code = text.charCodeAt(i);
      if (code === 92 && i + 1 < text.length) {
        const esc = text.slice(i + 1, i + 3);
        if (esc === 'sp' || esc === 'sb') {
          scripts.push({ y, scale });
          y += (esc === 'sp' ? 0.375 : -0.2) * scale;
          scale *= 0.6;
          i += 2;
          continue;
        }
        if (esc === 'ep' || esc === 'eb') {
          if (scripts.length) ({ y, scale } = scripts.pop());
          i += 2;
          continue;
        }
        if (/^[rl][12468]$/.test(esc)) {
          const em = 1 / (esc.charCodeAt(1) - 48);
          x += (esc[0] === 'r' ? em : -em) * scale;
          i += 2;
          continue;
        }
        if (esc === 'mu') {
          code = 0xd7;
          i += 2;
        } else if (text[i + 1] === '\\') {
          i += 1;
        }
      }
      const adv = advance(code) * scale;
      glyphs.push({ code, x, y, scale, adv });
      x += adv;
      widest = Math.max(widest, x);
    }
    return { glyphs, width: Math.max(widest, x) };
  }

  // The runs of text a label is drawn as: each a stretch of glyphs at one
  // height and size with no gap, placed in user coordinates.
  function labelRuns(font, size, text, x, y, h, v) {
    const lay = layOutLabel(font, text);
    const dx = h === 'c' ? -lay.width / 2 : h === 'r' ? -lay.width : 0;
    const dy = v === 'b' ? font.descent : v === 'c' ? -font.cap / 2 : v === 't' ? -font.cap : 0;
    const runs = [];
    let run = null;
    for (const g of lay.glyphs) {
      if (!(run && g.y === run.gy && g.scale === run.scale && Math.abs(g.x - run.end) < 1e-9)) {
        run = { text: '', x: x + (g.x + dx) * size, y: y + (g.y + dy) * size, gy: g.y, scale: g.scale, end: 0 };
        runs.push(run);
      }
      run.text += String.fromCharCode(g.code === 0xad ? 45 : g.code);
      run.end = g.x + g.adv;
    }
    return { runs, width: lay.width * size };
  }

  // ---- drawing the frame ----

  const SVG = 'http://www.w3.org/2000/svg';

  function attrsOf(text) {
    const out = [];
    text.replace(/([\w:-]+)="([^"]*)"/g, (_, k, v) => out.push([k, v]));
    return out;
  }

  function num(v) {
    return String(Math.round(v * 100) / 100);
  }

  function make(name, attrs, parent) {
    const e = document.createElementNS(SVG, name);
    for (const k in attrs) e.setAttribute(k, attrs[k]);
    if (parent) parent.appendChild(e);
    return e;
  }

  // A figure on the page: its record, its layers, its view.
  function FigureView(page, record, index) {
    this.page = page;
    this.fig = record;
    this.index = index;
    this.hidden = new Set(); // series not shown (a legend's click)
    const m = record.toDevice;
    this.toDevice = (x, y) => [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
    const det = m[0] * m[3] - m[1] * m[2];
    this.toUser = (X, Y) => {
      const u = X - m[4], w = Y - m[5];
      return [(m[3] * u - m[2] * w) / det, (-m[1] * u + m[0] * w) / det];
    };
    this.scale = record.scale;
    this.fontAttrs = attrsOf(record.font.attributes);
  }

  // The plans of the first view, and of a view given by its limits.
  FigureView.prototype.firstPlans = function () {
    const plan = (a) => ({
      min: a.min, max: a.max, log: !!a.log, reversed: !!a.reversed, spacing: 0,
      fixed: a.spacing, subsub: a.subsubSpacing, userSubsub: a.log && a.subsubSpacing > 0,
      round: false, far: !!a.far, omit: !!a.omit, time: a.zone || null,
    });
    return { x: plan(this.fig.x), y: plan(this.fig.y) };
  };
  FigureView.prototype.plansFor = function (view) {
    const plan = (a, lim) => ({
      min: lim[0], max: lim[1], log: !!a.log, reversed: !!a.reversed, spacing: 0, fixed: 0,
      subsub: 0, userSubsub: false, round: false, far: !!a.far, omit: !!a.omit, time: a.zone || null,
    });
    return { x: plan(this.fig.x, view.x), y: plan(this.fig.y, view.y) };
  };

  // A point in user coordinates as svg coordinates of the page.
  FigureView.prototype.svgXY = function (x, y) {
    const [X, Y] = this.toDevice(x, y);
    return [X, this.fig.side - Y];
  };

  FigureView.prototype.segmentsPath = function (segs) {
    let d = '';
    for (const s of segs) {
      const [x0, y0] = this.svgXY(s[0], s[1]), [x1, y1] = this.svgXY(s[2], s[3]);
      d += 'M' + num(x0) + ' ' + num(y0) + 'L' + num(x1) + ' ' + num(y1);
    }
    return d;
  };

  FigureView.prototype.lineAttrs = function (dotted) {
    const line = this.fig.line;
    const a = { fill: 'none', stroke: line.color };
    if (line.width >= 0.5e-4) a['stroke-width'] = String(line.width);
    else Object.assign(a, { 'stroke-width': '1', 'vector-effect': 'non-scaling-stroke' });
    a['stroke-miterlimit'] = String(line.miter);
    if (dotted) a['stroke-dasharray'] = this.fig.dotted.map((v) => num(v)).join(',');
    return a;
  };

  // The widest y tick label, user units (it places the y axis label).
  FigureView.prototype.widestYLabel = function (l) {
    let widest = 0;
    if (!l.yMarks) return 0;
    for (const m of l.yMarks.ticks)
      if (m.label) widest = Math.max(widest, layOutLabel(this.fig.font, m.label.text).width * this.fig.font.size * l.yMarks.scale);
    for (const m of l.yMarks.subsubticks)
      if (m.label) widest = Math.max(widest, layOutLabel(this.fig.font, m.label.text).width * this.fig.font.size);
    return widest;
  };

  // Draws the frame of a layout into the group g: lines, ticks with their
  // labels, grid lines, the dotted zero line, the logarithmic marks, in the
  // order graph draws them.
  FigureView.prototype.drawFrame = function (l, g) {
    const fig = this.fig, f = l.frame;
    const solid = [], dotted = [];
    const texts = [];
    if (fig.grid === 0) return;
    switch (fig.grid) {
      case 1: {
        const xEnd = f.xb > f.xa ? f.xb + f.h : f.xb - f.h;
        const yEnd = f.yb > f.ya ? f.yb + f.h : f.yb - f.h;
        const [ax, ay] = this.svgXY(xEnd, f.ya), [bx, by] = this.svgXY(f.xa, f.ya),
          [cx, cy] = this.svgXY(f.xa, yEnd);
        make('path', Object.assign({ d: `M${num(ax)} ${num(ay)}L${num(bx)} ${num(by)}L${num(cx)} ${num(cy)}` },
          this.lineAttrs(false)), g);
        break;
      }
      case 2:
      case 3: {
        const c = [[f.left, f.bottom], [f.right, f.bottom], [f.right, f.top], [f.left, f.top]]
          .map(([x, y]) => this.svgXY(x, y));
        make('path', Object.assign({ d: 'M' + c.map(([x, y]) => num(x) + ' ' + num(y)).join('L') + 'Z' },
          this.lineAttrs(false)), g);
        break;
      }
      case 4:
        solid.push([f.xa, f.bottom - f.h, f.xa, f.top + f.h], [f.left - f.h, f.ya, f.right + f.h, f.ya]);
        break;
    }
    let scale = 1;
    const mark = (m) => {
      if (m.label) texts.push([m.label, scale]);
      if (m.grid) dotted.push(m.grid);
      for (const s of m.marks) solid.push(s);
    };
    const ticks = (marks) => {
      if (!marks.ticksDrawn) return;
      scale = marks.scale;
      marks.ticks.forEach(mark);
      marks.subticks.forEach(mark);
      if (marks.zero) dotted.push(marks.zero);
      if (marks.end) texts.push([marks.end, scale]);
      scale = 1;
    };
    ticks(l.xMarks);
    ticks(l.yMarks);
    if (l.xMarks.subsubticksDrawn) l.xMarks.subsubticks.forEach(mark);
    if (l.yMarks.subsubticksDrawn) l.yMarks.subsubticks.forEach(mark);
    if (solid.length) make('path', Object.assign({ d: this.segmentsPath(solid) }, this.lineAttrs(false)), g);
    for (const s of dotted) make('path', Object.assign({ d: this.segmentsPath([s]) }, this.lineAttrs(true)), g);
    const font = fig.font;
    for (const [t, s] of texts) {
      const { runs } = labelRuns(font, font.size * s, t.text, t.x, t.y, t.h, t.v);
      for (const r of runs) {
        const [x, y] = this.svgXY(r.x, r.y);
        const e = make('text', { transform: `translate(${num(x)},${num(y)})`, 'xml:space': 'preserve' }, g);
        for (const [k, v] of this.fontAttrs) e.setAttribute(k, v);
        e.setAttribute('font-size', String(Math.round(font.size * s * this.scale * r.scale * 1000) / 1000));
        e.setAttribute('fill', fig.textColor);
        e.setAttribute('class', 'vx-tick-label');
        e.textContent = r.text;
      }
    }
  };

  // Where the axis labels stand for a layout: the points they follow.
  FigureView.prototype.labelAnchors = function (l) {
    const f = l.frame;
    const centre = (axis, t, crossing, otherT) => {
      const inside = crossing.otherAt !== otherT.dataMin && crossing.otherAt !== otherT.dataMax;
      if (l.grid === 4 && inside) {
        const p = axis.otherAt;
        return t.dataMax - p < p - t.dataMin ? (p + t.dataMin) / 2 : (t.dataMax + p) / 2;
      }
      return (t.dataMin + t.dataMax) / 2;
    };
    const x = [mapData(l.xTrans, centre(l.xAxis, l.xTrans, l.yAxis, l.yTrans)), f.ya];
    const W = this.widestYLabel(l);
    const far = f.yAtRight ? 1 : -1;
    const y = [f.xa + far * 1.15 * W, mapData(l.yTrans, centre(l.yAxis, l.yTrans, l.xAxis, l.xTrans))];
    return { x, y };
  };

  // ---- drawing the data ----

  function outcode(lim, x, y) {
    let code = 0;
    if (x > lim.x1 + lim.ex) code = 4;
    else if (x < lim.x0 - lim.ex) code = 8;
    if (y > lim.y1 + lim.ey) code |= 1;
    else if (y < lim.y0 - lim.ey) code |= 2;
    return code;
  }

  // Cohen-Sutherland on the limits; the result as graph's: 0 rejected, or
  // 1 plus 2 when the first end moved, plus 4 when the second did.
  function clipLine(lim, s) {
    const [ox0, oy0, ox1, oy1] = s;
    let [x0, y0, x1, y1] = s;
    let c0 = outcode(lim, x0, y0), c1 = outcode(lim, x1, y1);
    for (;;) {
      if ((c0 | c1) === 0) break;
      if ((c0 & c1) !== 0) return 0;
      const c = c0 !== 0 ? c0 : c1;
      let x, y;
      if (c & 4) {
        x = lim.x1;
        y = y0 + (y1 - y0) * (lim.x1 - x0) / (x1 - x0);
      } else if (c & 8) {
        x = lim.x0;
        y = y0 + (y1 - y0) * (lim.x0 - x0) / (x1 - x0);
      } else if (c & 1) {
        y = lim.y1;
        x = x0 + (x1 - x0) * (lim.y1 - y0) / (y1 - y0);
      } else {
        y = lim.y0;
        x = x0 + (x1 - x0) * (lim.y0 - y0) / (y1 - y0);
      }
      if (c === c0) {
        x0 = x;
        y0 = y;
        c0 = outcode(lim, x0, y0);
      } else {
        x1 = x;
        y1 = y;
        c1 = outcode(lim, x1, y1);
      }
    }
    s[0] = x0; s[1] = y0; s[2] = x1; s[3] = y1;
    return 1 | (x0 !== ox0 || y0 !== oy0 ? 2 : 0) | (x1 !== ox1 || y1 !== oy1 ? 4 : 0);
  }

  // A polyline on the canvas, in canvas pixels, with the runs of points
  // that fall in one pixel column kept to their first, lowest, highest and
  // last points (what the line shows there).
  function Polyline(ctx) {
    this.ctx = ctx;
    this.n = 0;
  }
  Polyline.prototype.start = function (X, Y) {
    this.ctx.beginPath();
    this.ctx.moveTo(X, Y);
    this.n = 1;
    this.col = Math.floor(X);
    this.lo = this.hi = this.last = Y;
    this.lastX = X;
    this.pending = false;
  };
  Polyline.prototype.add = function (X, Y) {
    const col = Math.floor(X);
    if (col === this.col && this.n > 1 && !this.dashed) {
      if (Y < this.lo) this.lo = Y;
      if (Y > this.hi) this.hi = Y;
      this.last = Y;
      this.lastX = X;
      this.pending = true;
      this.n++;
      return;
    }
    this.settle();
    this.ctx.lineTo(X, Y);
    this.col = col;
    this.lo = this.hi = this.last = Y;
    this.lastX = X;
    this.n++;
  };
  Polyline.prototype.settle = function () {
    if (!this.pending) return;
    const c = this.ctx, x = this.lastX;
    c.lineTo(x, this.lo);
    c.lineTo(x, this.hi);
    c.lineTo(x, this.last);
    this.pending = false;
  };

  function applyStroke(ctx, p, k, dpr) {
    ctx.strokeStyle = p.color;
    ctx.lineWidth = p.width >= 0.5e-4 ? p.width * k : dpr;
    ctx.lineCap = ['butt', 'round', 'square', 'round'][p.cap] || 'butt';
    ctx.lineJoin = ['miter', 'round', 'bevel', 'round'][p.join] || 'miter';
    ctx.miterLimit = Math.max(1, p.miter);
    ctx.setLineDash(p.dash.map((v) => v * k));
    ctx.lineDashOffset = p.offset * k;
  }

  // The image of a series' marker, drawn once per view at the canvas's
  // resolution, and where its centre lies in it.
  function markerSprite(s, k, dpr) {
    const size = s.markerSize * k;
    const lw = s.outline ? (s.outline.width >= 0.5e-4 ? s.outline.width * k : dpr) : 0;
    const half = Math.ceil(Math.abs(size) * 0.75 + lw + 2);
    const c = document.createElement('canvas');
    c.width = c.height = 2 * half;
    const g = c.getContext('2d', { willReadFrequently: true });
    if (s.char) {
      // a character of a font, placed as the library places it
      const fs = Math.abs(s.markerSize) * k;
      g.font = `${fs}px ${cssFamily(s.charFont)}`;
      g.fillStyle = s.pen;
      g.fillText(s.char, half + s.charAt[0] * k, half - s.charAt[1] * k);
      return { image: c, half };
    }
    g.setTransform(size, 0, 0, -size, half, half);
    if (s.filledPath) {
      g.fillStyle = s.pen;
      g.fill(new Path2D(s.filledPath), 'evenodd');
    }
    if (s.outlinePath) {
      g.setTransform(1, 0, 0, 1, 0, 0);
      const p = new Path2D();
      const m = new DOMMatrix([size, 0, 0, -size, half, half]);
      p.addPath(new Path2D(s.outlinePath), m);
      applyStroke(g, s.outline, k, dpr);
      g.stroke(p);
    }
    return { image: c, half };
  }

  function cssFamily(attributes) {
    const a = attrsOf(attributes).find(([key]) => key === 'font-family');
    return a ? a[1] : 'sans-serif';
  }

  // Whether a series' x never decreases (and every point is a number):
  // then the points near the limits are found by bisection.
  function sortedByX(s, values) {
    if (s.sorted === undefined) {
      let sorted = true;
      for (let i = 0; i < s.n && sorted; i++) {
        const x = values[s.at + 2 * i], y = values[s.at + 2 * i + 1];
        sorted = isFinite(x) && isFinite(y) && (i === 0 || x >= values[s.at + 2 * i - 2]);
      }
      s.sorted = sorted;
    }
    return s.sorted;
  }

  // The first index whose stored x is at least v (s.n when none is).
  function firstAtLeast(s, values, v) {
    let lo = 0, hi = s.n;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (values[s.at + 2 * mid] < v) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  // Stamps a marker's image into the canvas's pixels, once a pixel: what
  // a million markers in a few hundred thousand pixels look like. The
  // marker is of one colour, so the stamps only add to a coverage of each
  // pixel, which is painted in that colour at the end.
  function Stamper(ctx, sprite, color) {
    const c = ctx.canvas;
    this.ctx = ctx;
    this.w = c.width;
    this.h = c.height;
    this.hit = new Uint8Array(this.w * this.h);
    this.cover = new Uint8Array(this.w * this.h);
    this.color = [1, 3, 5].map((i) => parseInt(color.slice(i, i + 2), 16));
    const img = sprite.image.getContext('2d').getImageData(0, 0, sprite.image.width, sprite.image.height);
    const d = img.data, sw = sprite.image.width;
    this.offsets = [];
    this.alphas = [];
    this.dx = [];
    this.dy = [];
    for (let i = 0; i < d.length / 4; i++) {
      if (d[4 * i + 3] === 0) continue;
      const dx = (i % sw) - sprite.half, dy = Math.floor(i / sw) - sprite.half;
      this.dx.push(dx);
      this.dy.push(dy);
      this.offsets.push(dy * this.w + dx);
      this.alphas.push(d[4 * i + 3]);
    }
    this.reach = sprite.half + 1;
  }
  Stamper.prototype.stamp = function (X, Y) {
    const w = this.w, h = this.h;
    if (!(X >= -0.5 && Y >= -0.5 && X < w - 0.5 && Y < h - 0.5)) return;
    const x = (X + 0.5) | 0, y = (Y + 0.5) | 0;
    const at = y * w + x;
    if (this.hit[at]) return;
    this.hit[at] = 1;
    const cover = this.cover, offsets = this.offsets, alphas = this.alphas, r = this.reach;
    const inside = x >= r && y >= r && x < w - r && y < h - r;
    for (let i = 0; i < offsets.length; i++) {
      if (!inside) {
        const u = x + this.dx[i], v = y + this.dy[i];
        if (u < 0 || v < 0 || u >= w || v >= h) continue;
      }
      const p = at + offsets[i], c = cover[p], a = alphas[i];
      cover[p] = c + a - ((c * a + 127) / 255 | 0);
    }
  };
  Stamper.prototype.finish = function () {
    const { ctx, w, h, cover } = this;
    const image = ctx.getImageData(0, 0, w, h), p = image.data;
    const [r, g, b] = this.color;
    for (let i = 0; i < cover.length; i++) {
      const a = cover[i];
      if (a === 0) continue;
      const at = 4 * i, sa = a / 255, da = p[at + 3] / 255, oa = sa + da * (1 - sa);
      const keep = da * (1 - sa);
      p[at] = (r * sa + p[at] * keep) / oa;
      p[at + 1] = (g * sa + p[at + 1] * keep) / oa;
      p[at + 2] = (b * sa + p[at + 2] * keep) / oa;
      p[at + 3] = oa * 255;
    }
    ctx.putImageData(image, 0, 0);
  };

  // Draws the series for a layout; keeps the points shown (for hovering).
  FigureView.prototype.drawData = function (l) {
    const fig = this.fig, canvas = this.canvas, ctx = this.ctx;
    const dpr = this.dpr, k = canvas.width / fig.side;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    const xt = l.xTrans, yt = l.yTrans;
    const lim = {
      x0: xt.dataMin, x1: xt.dataMax, y0: yt.dataMin, y1: yt.dataMax,
      ex: 1e-6 * xt.dataRange, ey: 1e-6 * yt.dataRange,
    };
    const m = fig.toDevice, side = fig.side;
    // axis units to canvas pixels, through the data mapping and the page map
    const ax = xt.range / xt.dataRange * (xt.reversed ? -1 : 1);
    const bx = xt.reversed ? xt.from + xt.range + xt.dataMin * xt.range / xt.dataRange
      : xt.from - xt.dataMin * ax;
    const ay = yt.range / yt.dataRange * (yt.reversed ? -1 : 1);
    const by = yt.reversed ? yt.from + yt.range + yt.dataMin * yt.range / yt.dataRange
      : yt.from - yt.dataMin * ay;
    const XA = m[0] * ax * k, XB = m[2] * ay * k, XC = (m[0] * bx + m[2] * by + m[4]) * k;
    const YA = -m[1] * ax * k, YB = -m[3] * ay * k, YC = (side - m[1] * bx - m[3] * by - m[5]) * k;
    const px = (x, y) => XA * x + XB * y + XC;
    const py = (x, y) => YA * x + YB * y + YC;
    // the limits, tolerant
    const LX = lim.x0 - lim.ex, HX = lim.x1 + lim.ex, LY = lim.y0 - lim.ey, HY = lim.y1 + lim.ey;
    const values = this.page.values, x0 = fig.x0, y0 = fig.y0;
    let line = null; // the paint of the polyline being drawn, taken when it began
    let lineStyle = null;
    const poly = new Polyline(ctx);
    const endLine = () => {
      if (line === null) return;
      poly.settle();
      if (line.fill) {
        ctx.fillStyle = line.fillColor;
        ctx.fill(line.evenOdd ? 'evenodd' : 'nonzero');
      }
      if (line.stroke && poly.n > 1) {
        applyStroke(ctx, line, k, dpr);
        ctx.stroke();
      }
      line = null;
    };
    const moveTo = (x, y) => {
      endLine();
      line = lineStyle;
      poly.dashed = lineStyle.dash.length > 0 || lineStyle.fill;
      poly.start(px(x, y), py(x, y));
    };
    const contTo = (x, y) => {
      if (line === null) return moveTo(x, y);
      poly.add(px(x, y), py(x, y));
    };
    let newPolyline = true, lastX = 0, lastY = 0;
    const seg = [0, 0, 0, 0];
    fig.series.forEach((s, si) => {
      if (this.hidden.has(si)) {
        newPolyline = true;
        return;
      }
      const sprite = s.marker > 0 ? markerSprite(s, k, dpr) : null;
      const bars = s.bars >= 0 ? s.bars : -1;
      const interleave = sprite !== null || bars >= 0;
      let stampX = NaN, stampY = NaN;
      // Many markers without lines are stamped into the pixels at once.
      const stamps = sprite !== null && !s.joined && bars < 0 && s.n > 20000
        ? new Stamper(ctx, sprite, s.pen) : null;
      if (stamps || !s.joined) endLine();
      // the error bars and the marker of point i at (x, y), canvas (X, Y)
      const markPoint = (i, x, y, X, Y) => {
        if (bars >= 0) drawBars(i, x, y, X, Y);
        if (stamps) {
          stamps.stamp(X, Y);
        } else if (sprite !== null && !(Math.abs(X - stampX) < 0.25 && Math.abs(Y - stampY) < 0.25)) {
          // a marker on the one before it is not drawn again
          ctx.drawImage(sprite.image, X - sprite.half, Y - sprite.half);
          stampX = X;
          stampY = Y;
        }
      };
      const drawBars = (i, x, y, X, Y) => {
        const b = values.subarray(bars + 4 * i, bars + 4 * i + 4);
        const h = s.serif * k;
        ctx.beginPath();
        if (s.barAxes & 1) {
          const xa = px(b[0] + x0, y), xb = px(b[1] + x0, y);
          ctx.moveTo(xa, Y - h); ctx.lineTo(xa, Y + h);
          ctx.moveTo(xa, Y); ctx.lineTo(xb, Y);
          ctx.moveTo(xb, Y - h); ctx.lineTo(xb, Y + h);
        }
        if (s.barAxes & 2) {
          const ya = py(x, b[2] + y0), yb = py(x, b[3] + y0);
          ctx.moveTo(X - h, ya); ctx.lineTo(X + h, ya);
          ctx.moveTo(X, ya); ctx.lineTo(X, yb);
          ctx.moveTo(X - h, yb); ctx.lineTo(X + h, yb);
        }
        applyStroke(ctx, s.bar, k, dpr);
        ctx.stroke();
      };
      // Points in the order of x: those left and right of the limits only
      // move the pen (their segments are rejected), so the walk starts
      // and ends next to the limits.
      let from = 0, to = s.n;
      if (sortedByX(s, values)) {
        from = Math.max(0, firstAtLeast(s, values, lim.x0 - lim.ex - x0) - 2);
        to = Math.min(s.n, firstAtLeast(s, values, lim.x1 + lim.ex - x0 + 1e-300) + 1);
        if (from > 0) {
          if (!s.continues || newPolyline) lineStyle = s.line;
          lastX = values[s.at + 2 * from - 2] + x0;
          lastY = values[s.at + 2 * from - 1] + y0;
          newPolyline = false;
        }
      }
      let inside = !newPolyline && outcode(lim, lastX, lastY) === 0;
      for (let i = from; i < to; i++) {
        const x = values[s.at + 2 * i] + x0, y = values[s.at + 2 * i + 1] + y0;
        if (!(x - x === 0 && y - y === 0)) {
          // a point that is not a number breaks the polyline
          newPolyline = true;
          inside = false;
          continue;
        }
        const pendown = i > 0 || s.continues;
        const now = x >= LX && x <= HX && y >= LY && y <= HY;
        if (!s.joined) {
          // a point without a line shows its marker where it is inside
          if (!pendown || newPolyline) lineStyle = s.line;
          newPolyline = false;
          lastX = x;
          lastY = y;
          inside = now;
          if (!now) continue;
          const X = XA * x + XB * y + XC, Y = YA * x + YB * y + YC;
          markPoint(i, x, y, X, Y);
          continue;
        }
        if (inside && now && pendown && !interleave) {
          // inside the limits from the last point: the line goes on
          const X = XA * x + XB * y + XC, Y = YA * x + YB * y + YC;
          if (line === null) moveTo(x, y);
          else poly.add(X, Y);
          lastX = x;
          lastY = y;
          continue;
        }
        inside = now;
        // a new polyline takes the point's own paint; a continued one keeps its own
        if (!pendown || newPolyline) lineStyle = s.line;
        seg[0] = newPolyline ? x : lastX;
        seg[1] = newPolyline ? y : lastY;
        seg[2] = x;
        seg[3] = y;
        lastX = x;
        lastY = y;
        const clip = clipLine(lim, seg);
        if (clip === 0) {
          moveTo(x, y);
          newPolyline = false;
          continue;
        }
        if (pendown && s.joined) {
          const first = (clip & 2) !== 0, second = (clip & 4) !== 0;
          if (fig.clip === 0) {
            if (first || second || newPolyline) moveTo(x, y);
            else contTo(x, y);
          } else if (fig.clip === 2) {
            if (first || newPolyline) {
              moveTo(seg[0], seg[1]);
              contTo(seg[2], seg[3]);
            } else {
              contTo(seg[2], seg[3]);
            }
            if (second) moveTo(x, y);
          } else if (!first) {
            if (newPolyline) moveTo(x, y);
            else contTo(seg[2], seg[3]);
          } else if (!second && !newPolyline) {
            moveTo(seg[0], seg[1]);
            contTo(x, y);
          } else {
            moveTo(x, y);
          }
        } else {
          moveTo(x, y);
        }
        newPolyline = false;
        if (clip & 4) continue;
        const X = px(x, y), Y = py(x, y);
        if (!interleave) continue;
        // a marker (or error bar) ends the line drawn so far, as in the
        // library; the line goes on from the point
        endLine();
        markPoint(i, x, y, X, Y);
        if (s.joined) {
          line = lineStyle;
          poly.dashed = lineStyle.dash.length > 0 || lineStyle.fill;
          poly.start(X, Y);
        }
      }
      if (stamps) stamps.finish();
      // the pen of a series without lines is where its last point is
      if (!s.joined && to === s.n && s.n > 0) moveTo(lastX, lastY);
      if (to < s.n) {
        // the pen ends at the last point, beyond the limits
        lastX = values[s.at + 2 * s.n - 2] + x0;
        lastY = values[s.at + 2 * s.n - 1] + y0;
        moveTo(lastX, lastY);
      }
    });
    endLine();
  };

  // ---- a view ----

  FigureView.prototype.setView = function (view) {
    const plans = view === null ? this.firstPlans() : this.plansFor(view);
    const l = layOut(this.fig, plans);
    if (l === null) return false;
    this.view = view;
    this.layout = l;
    if (this.page.tip) this.page.tip.style.display = 'none';  // it told of the view before
    this.scheduleDraw();
    return true;
  };

  FigureView.prototype.scheduleDraw = function () {
    if (this.drawPending) return;
    this.drawPending = true;
    requestAnimationFrame(() => {
      this.drawPending = false;
      this.draw();
    });
  };

  FigureView.prototype.draw = function () {
    const start = performance.now();
    const l = this.layout;
    while (this.frameUnder.firstChild) this.frameUnder.firstChild.remove();
    while (this.frameOver.firstChild) this.frameOver.firstChild.remove();
    this.drawFrame(l, this.onTop ? this.frameOver : this.frameUnder);
    if (this.onTop) this.drawFrame(l, this.frameUnder);
    // the axis labels follow their axes
    const now = this.labelAnchors(l), first = this.firstAnchors;
    const shift = (group, a, b) => {
      const [ax, ay] = this.svgXY(a[0], a[1]), [bx, by] = this.svgXY(b[0], b[1]);
      const dx = bx - ax, dy = by - ay;
      if (dx === 0 && dy === 0) group.removeAttribute('transform');
      else group.setAttribute('transform', `translate(${num(dx)},${num(dy)})`);
    };
    for (const g of this.xLabels) shift(g, first.x, now.x);
    for (const g of this.yLabels) shift(g, first.y, now.y);
    this.drawData(l);
    this.lastDrawMs = performance.now() - start;
    this.page.drawn(this);
  };

  // The axis limits of the view shown, in axis units.
  FigureView.prototype.limits = function () {
    const l = this.layout;
    return { x: [l.xTrans.dataMin, l.xTrans.dataMax], y: [l.yTrans.dataMin, l.yTrans.dataMax] };
  };

  // A page point (svg coordinates) as axis units of the view shown.
  FigureView.prototype.axisAt = function (sx, sy) {
    const [u, w] = this.toUser(sx, this.fig.side - sy);
    return [unmap(this.layout.xTrans, u), unmap(this.layout.yTrans, w)];
  };

  FigureView.prototype.contains = function (sx, sy) {
    const [u, w] = this.toUser(sx, this.fig.side - sy);
    const [l, b, r, t] = this.fig.area;
    return u >= l && u <= r && w >= b && w <= t;
  };

  // Zooms by `factor` (below 1 zooms in) about a page point.
  FigureView.prototype.zoom = function (factor, sx, sy) {
    const lim = this.limits();
    const [cx, cy] = sx === undefined ? [(lim.x[0] + lim.x[1]) / 2, (lim.y[0] + lim.y[1]) / 2]
      : this.axisAt(sx, sy);
    const about = (r, c) => [c - (c - r[0]) * factor, c + (r[1] - c) * factor];
    return this.tryView({ x: about(lim.x, cx), y: about(lim.y, cy) });
  };

  // Pans by fractions of the plot area (right and up are positive).
  FigureView.prototype.pan = function (fx, fy) {
    const lim = this.limits(), l = this.layout;
    const by = (r, f, rev) => {
      const d = (r[1] - r[0]) * f * (rev ? -1 : 1);
      return [r[0] + d, r[1] + d];
    };
    return this.tryView({ x: by(lim.x, fx, l.xTrans.reversed), y: by(lim.y, fy, l.yTrans.reversed) });
  };

  // A view is taken only when both axes can be drawn for it, and stay
  // wide enough to tell their limits apart.
  FigureView.prototype.tryView = function (view) {
    for (const [axis, r] of [[this.fig.x, view.x], [this.fig.y, view.y]]) {
      const width = r[1] - r[0];
      const size = Math.max(Math.abs(r[0]), Math.abs(r[1]));
      // a time axis reaches microseconds, some ten doubles apart near now
      const least = axis.zone ? 4e-15 : 1e-12;
      if (!(width > least * size) || !(width > 1e-300) || !isFinite(width)) return false;
      if (axis.log && (r[0] < -300 || r[1] > 300)) return false;
      if (!axis.log && !(size < 1e300)) return false;
      if (axis.zone && !(size <= TIME_LIMIT)) return false;
    }
    return this.setView(view);
  };

  // ---- hovering ----

  function labelHTML(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;')
      .replace(/\\sp/g, '<sup>').replace(/\\ep/g, '</sup>')
      .replace(/\\r6/g, '\u2009').replace(/\\mu/g, '\u00d7');
  }

  // A coordinate as the axis labels of the view write it, with two more
  // decimals than the ticks.
  FigureView.prototype.coordinate = function (axis, t, v) {
    if (axis.time) return timeCoordinate(axis.time, axis.step, v);
    if (axis.kind === AXIS_LOG10) {
      const lo = Math.pow(10, t.dataMin), hi = Math.pow(10, t.dataMax);
      const value = Math.pow(10, v);
      const powers = Math.abs(Math.log10(lo)) >= 4 || Math.abs(Math.log10(hi)) >= 4;
      const r = Math.pow(10, Math.floor(Math.log10(value)) - 3);
      return powers ? labelOf({ kind: AXIS_LINEAR, spacing: r }, { dataMin: lo, dataMax: hi }, value, r)
        : fmtF(value, decimalsForSpacing(9, r));
    }
    return labelOf(axis, t, v, axis.spacing / 100);
  };

  // The point shown nearest to a page point (within reach): a point of a
  // series shown, inside the limits of the view.
  FigureView.prototype.nearest = function (sx, sy) {
    const l = this.layout, xt = l.xTrans, yt = l.yTrans, fig = this.fig, v = this.page.values;
    const ex = 1e-6 * xt.dataRange, ey = 1e-6 * yt.dataRange;
    const LX = xt.dataMin - ex - fig.x0, HX = xt.dataMax + ex - fig.x0;
    const LY = yt.dataMin - ey - fig.y0, HY = yt.dataMax + ey - fig.y0;
    let best = -1, bestD = Infinity;
    fig.series.forEach((s, si) => {
      if (this.hidden.has(si)) return;
      for (let i = 0, at = s.at; i < s.n; i++, at += 2) {
        const x = v[at], y = v[at + 1];
        if (!(x >= LX && x <= HX && y >= LY && y <= HY)) continue;
        const [px, py] = this.svgXY(mapData(xt, x + fig.x0), mapData(yt, y + fig.y0));
        const d = (px - sx) * (px - sx) + (py - sy) * (py - sy);
        if (d < bestD) {
          bestD = d;
          best = at;
        }
      }
    });
    const reach = 24 * this.fig.side / this.page.svg.getBoundingClientRect().width;
    if (best < 0 || bestD > reach * reach) return null;
    const x = v[best] + fig.x0, y = v[best + 1] + fig.y0;
    const [px, py] = this.svgXY(mapData(xt, x), mapData(yt, y));
    return { x, y, sx: px, sy: py };
  };

  // ---- the page ----

  function Page(root, records, values) {
    this.root = root;
    this.values = values;
    this.svg = root.querySelector('svg.vx-picture');
    this.side = records.length ? records[0].side : 1;
    this.figures = records.map((r, i) => new FigureView(this, r, i));
    this.active = this.figures[0] || null;
    this.drawCount = 0;
    const dpr = window.devicePixelRatio || 1;
    for (const f of this.figures) this.build(f, dpr);
    this.tip = document.createElement('div');
    this.tip.className = 'vx-tip';
    root.appendChild(this.tip);
    this.box = null;
    this.listen();
  }

  // The layers of a figure: the frame under the data, the canvas, the
  // frame over it (a frame drawn on top); its static groups move in.
  Page.prototype.build = function (f, dpr) {
    const layer = () => {
      const s = make('svg', { class: 'vx-layer', viewBox: this.svg.getAttribute('viewBox') });
      s.setAttribute('aria-hidden', 'true');
      return s;
    };
    // The parts keep their order: what was drawn before the frame stays
    // under it (a blanked background), the rest over it.
    const under = layer(), over = layer();
    f.frameUnder = make('g', {});
    f.frameOver = make('g', {});
    const canvas = document.createElement('canvas');
    canvas.className = 'vx-layer';
    f.canvas = canvas;
    // markers stamped into the pixels read them back
    const stamped = f.fig.series.some((s) => s.marker > 0 && !s.joined && s.bars < 0 && s.n > 20000);
    f.ctx = canvas.getContext('2d', { willReadFrequently: stamped });
    f.dpr = dpr;
    f.xLabels = [];
    f.yLabels = [];
    f.legendEntries = []; // [group, series numbers]
    let afterData = false;
    f.onTop = false;
    for (const g of this.svg.querySelectorAll(`g.vx-part[data-figure="${f.index}"]`)) {
      const part = g.getAttribute('data-part');
      const layer = afterData ? over : under;
      if (part === 'data') {
        afterData = true;
        g.style.display = 'none';
        continue;
      }
      if (part === 'frame') {
        if (afterData) f.onTop = true;
        g.style.display = 'none';
        layer.appendChild(afterData ? f.frameOver : f.frameUnder);
        continue;
      }
      layer.appendChild(g);
      if (part === 'legend' && g.hasAttribute('data-series')) {
        const series = g.getAttribute('data-series').split(' ').filter((t) => t !== '').map(Number);
        if (series.length) f.legendEntries.push([g, series]);
      }
      if (part === 'xlabel') f.xLabels.push(g);
      if (part === 'ylabel') f.yLabels.push(g);
    }
    // a turned y axis label stands beyond the y labels' column, which may
    // then be written smaller
    f.fig.turnedYLabel = f.yLabels.some((g) => Array.from(g.querySelectorAll('text'))
      .some((t) => /rotate|matrix/.test(t.getAttribute('transform') || '')));
    if (!f.frameUnder.parentNode) under.appendChild(f.frameUnder);
    if (!f.frameOver.parentNode) over.appendChild(f.frameOver);
    this.root.appendChild(under);
    this.root.appendChild(canvas);
    this.root.appendChild(over);
    this.sizeCanvas(f);
    f.setView(null);
    f.firstAnchors = f.labelAnchors(f.layout);
  };

  Page.prototype.sizeCanvas = function (f) {
    const rect = this.svg.getBoundingClientRect();
    f.dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(rect.width * f.dpr)), h = Math.max(1, Math.round(rect.height * f.dpr));
    if (f.canvas.width !== w || f.canvas.height !== h) {
      f.canvas.width = w;
      f.canvas.height = h;
    }
  };

  Page.prototype.drawn = function () {
    this.drawCount++;
  };

  // A client point as svg coordinates of the page.
  Page.prototype.svgPoint = function (e) {
    const r = this.svg.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width * this.side, (e.clientY - r.top) / r.height * this.side];
  };

  Page.prototype.figureAt = function (sx, sy) {
    for (let i = this.figures.length - 1; i >= 0; i--)
      if (this.figures[i].contains(sx, sy)) return this.figures[i];
    return null;
  };

  Page.prototype.listen = function () {
    const root = this.root;
    let drag = null;
    root.tabIndex = 0;
    root.addEventListener('wheel', (e) => {
      const [sx, sy] = this.svgPoint(e);
      const f = this.figureAt(sx, sy);
      if (!f) return;
      e.preventDefault();
      this.active = f;
      const unit = e.deltaMode === 1 ? 33 : e.deltaMode === 2 ? 400 : 1;
      f.zoom(Math.pow(1.0015, e.deltaY * unit), sx, sy);
    }, { passive: false });
    root.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      if (this.toggleAt(e.clientX, e.clientY)) {
        e.preventDefault();
        return;
      }
      const [sx, sy] = this.svgPoint(e);
      const f = this.figureAt(sx, sy);
      if (!f) return;
      e.preventDefault();
      root.focus({ preventScroll: true });
      this.active = f;
      drag = { f, sx, sy, box: e.shiftKey, limits: f.limits(), at: f.axisAt(sx, sy) };
    });
    window.addEventListener('mousemove', (e) => {
      const [sx, sy] = this.svgPoint(e);
      if (drag === null) {
        // one search for the nearest point a frame
        this.hoverAt = [sx, sy];
        if (!this.hoverPending) {
          this.hoverPending = true;
          requestAnimationFrame(() => {
            this.hoverPending = false;
            this.hover(this.hoverAt[0], this.hoverAt[1]);
          });
        }
        return;
      }
      const f = drag.f;
      if (drag.box) return this.showBox(f, drag.sx, drag.sy, sx, sy);
      // the point taken stays under the pointer
      const keep = f.layout;
      f.layout = layOut(f.fig, f.plansFor(drag.limits)) || keep;
      const [ax, ay] = f.axisAt(sx, sy);
      f.layout = keep;
      const dx = drag.at[0] - ax, dy = drag.at[1] - ay;
      f.tryView({ x: [drag.limits.x[0] + dx, drag.limits.x[1] + dx], y: [drag.limits.y[0] + dy, drag.limits.y[1] + dy] });
    });
    window.addEventListener('mouseup', (e) => {
      if (drag === null) return;
      const d = drag;
      drag = null;
      if (!d.box) return;
      this.showBox(null);
      const [sx, sy] = this.svgPoint(e);
      if (Math.abs(sx - d.sx) < 2 || Math.abs(sy - d.sy) < 2) return;
      const a = d.f.axisAt(d.sx, d.sy), b = d.f.axisAt(sx, sy);
      d.f.tryView({ x: [Math.min(a[0], b[0]), Math.max(a[0], b[0])], y: [Math.min(a[1], b[1]), Math.max(a[1], b[1])] });
    });
    root.addEventListener('dblclick', (e) => {
      const [sx, sy] = this.svgPoint(e);
      const f = this.figureAt(sx, sy);
      if (f) f.setView(null);
    });
    root.addEventListener('keydown', (e) => {
      const f = this.active;
      if (!f || e.ctrlKey || e.metaKey || e.altKey) return;
      const keys = {
        '+': () => f.zoom(0.8), '=': () => f.zoom(0.8), '-': () => f.zoom(1.25),
        ArrowLeft: () => f.pan(-0.1, 0), ArrowRight: () => f.pan(0.1, 0),
        ArrowUp: () => f.pan(0, 0.1), ArrowDown: () => f.pan(0, -0.1), 0: () => f.setView(null),
      };
      const act = keys[e.key];
      if (!act) return;
      e.preventDefault();
      act();
    });
    window.addEventListener('resize', () => {
      for (const f of this.figures) {
        this.sizeCanvas(f);
        f.scheduleDraw();
      }
    });
  };

  // A click on a legend's entry hides its series, or shows them again.
  Page.prototype.toggleAt = function (cx, cy) {
    for (const f of this.figures)
      for (const [g, series] of f.legendEntries) {
        const r = g.getBoundingClientRect();
        if (!(cx >= r.left - 2 && cx <= r.right + 2 && cy >= r.top - 2 && cy <= r.bottom + 2)) continue;
        const hide = !series.every((s) => f.hidden.has(s));
        for (const s of series) {
          if (hide) f.hidden.add(s);
          else f.hidden.delete(s);
        }
        g.style.opacity = hide ? '0.35' : '';
        this.tip.style.display = 'none';
        f.scheduleDraw();
        return true;
      }
    return false;
  };

  Page.prototype.showBox = function (f, x0, y0, x1, y1) {
    if (this.box) {
      this.box.remove();
      this.box = null;
    }
    if (!f) return;
    const top = this.root.lastElementChild.tagName === 'svg' ? this.root.lastElementChild : null;
    const layer = top || this.root.querySelector('svg.vx-layer:last-of-type');
    this.box = make('rect', {
      x: num(Math.min(x0, x1)), y: num(Math.min(y0, y1)), width: num(Math.abs(x1 - x0)),
      height: num(Math.abs(y1 - y0)), fill: 'rgba(80,120,200,0.15)', stroke: '#5078c8',
      'stroke-width': '1', 'vector-effect': 'non-scaling-stroke',
    }, layer);
  };

  Page.prototype.hover = function (sx, sy) {
    const f = this.figureAt(sx, sy);
    const p = f ? f.nearest(sx, sy) : null;
    if (!p) {
      this.tip.style.display = 'none';
      return;
    }
    this.active = f;
    const l = f.layout;
    this.tip.innerHTML = labelHTML(f.coordinate(l.xAxis, l.xTrans, p.x)) + ', ' +
      labelHTML(f.coordinate(l.yAxis, l.yTrans, p.y));
    const r = this.svg.getBoundingClientRect(), k = r.width / this.side;
    this.tip.style.left = Math.round(p.sx * k + 8) + 'px';
    this.tip.style.top = Math.round(p.sy * k - 24) + 'px';
    this.tip.style.display = 'block';
  };

  // ---- start ----

  async function inflate(base64) {
    const text = atob(base64), bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The values: byte planes back into floats of `size` bytes.
  function unplane(planes, size) {
    const n = planes.length / size;
    const bytes = new Uint8Array(planes.length);
    for (let k = 0; k < size; k++) {
      const plane = planes.subarray(k * n, (k + 1) * n);
      for (let i = 0; i < n; i++) bytes[size * i + k] = plane[i];
    }
    return size === 8 ? new Float64Array(bytes.buffer) : new Float32Array(bytes.buffer);
  }

  async function start() {
    const root = document.querySelector('.vx-page');
    const meta = document.getElementById('vx-figures');
    const data = document.getElementById('vx-data');
    if (!root || !meta || !data) return;
    const records = JSON.parse(meta.textContent);
    // A time axis's zone as the browser knows it; without it the page
    // stays the picture.
    for (const r of records)
      for (const [a, zone] of [[r.x, r.xTime], [r.y, r.yTime]])
        if (typeof zone === 'string') {
          a.time = zone;
          try {
            a.zone = new TimeZone(a.time);
          } catch (e) {
            document.documentElement.setAttribute('data-vexkit', 'static');
            return;
          }
        }
    const values = unplane(await inflate(data.textContent.trim()), data.getAttribute('data-bytes') === '8' ? 8 : 4);
    const page = new Page(root, records, values);
    // for programs that drive the page (tests, benchmarks)
    window.vexkit = {
      page,
      figures: page.figures.length,
      limits: (i) => page.figures[i].limits(),
      setView: (i, view) => page.figures[i].tryView(view),
      reset: (i) => page.figures[i].setView(null),
      toggleSeries: (i, s) => {
        const f = page.figures[i];
        if (f.hidden.has(s)) f.hidden.delete(s);
        else f.hidden.add(s);
        f.scheduleDraw();
      },
      drawCount: () => page.drawCount,
      lastDrawMs: (i) => page.figures[i].lastDrawMs,
      tickLabels: (i) => Array.from(page.figures[i].frameUnder.querySelectorAll('text'))
        .map((t) => [t.textContent, t.getAttribute('transform')]),
      format: { fmtF, fmtE, fmtG },
    };
    document.documentElement.setAttribute('data-vexkit', 'ready');
  }

  start().catch((e) => {
    document.documentElement.setAttribute('data-vexkit', 'failed');
    throw e;
  });
})();
