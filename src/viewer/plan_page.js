// The plan page: draws a scenario's plan and the strip of its line from the scene in the page
// (the JSON of <script id="plan-scene">), with pan and zoom (wheel, drag, keys, touch), a fit
// to the route, a search for a station or a position in metres, a minimap, and the details of
// an object on hover and on click, with the line of the text file that placed it.
//
// It draws only what the view shows, at its scale: the route's outline thinned to the pixels,
// the small objects of the track only once they are far enough apart to be told apart.
//
// An editor that embeds the page drives it through window.scenarioPlan:
//   setScene(scene)       draws a new scene (an object, or its JSON), keeping the view
//   highlight(file, line) selects the object placed by that line and brings it into view
//   onReveal = function ({file, line, sort, title})   called when a linked object is clicked
// or through messages: {type: 'scene', scene}, {type: 'highlight', file, line}, {type: 'fit'}
// posted to the page, and {type: 'reveal', file, line} posted back (to a VS Code webview's
// host, or to the parent frame).
(function () {
  'use strict';

  const SCENE_FORMAT = 1;
  const palette = JSON.parse(document.getElementById('plan-palette').textContent);

  // The point objects: their name, whether they are drawn at every scale (stations) or only
  // once they stand apart on the screen, the side of the route they stand on (1 right, -1
  // left) and how far from it, in pixels.
  const POINT_SORTS = {
    station: { name: 'station', always: true },
    signal: { name: 'signal', side: 1, stalk: 14 },
    speedBoard: { name: 'speed board', side: -1, stalk: 14 },
    signboard: { name: 'signboard', side: 1, stalk: 28 },
    warningBoard: { name: 'warning board', side: -1, stalk: 28 },
    abbattimento: { name: 'abbattimento point' },
  };
  // A sort is drawn once the closer quarter of its objects stand this many pixels apart, and
  // the view is no coarser than this many metres a pixel (about 50 km across a screen): a
  // view of a whole long line shows its stations, not the objects of its cells.
  const APART_PX = 12;
  const CELL_OBJECTS_MPP = 50;
  const STRETCH_SORTS = {
    mountainSide: { name: 'mountain side' },
    curve: { name: 'curve' },
    slowOrder: { name: 'slow order' },
    gradient: { name: 'gradient' },
  };
  const SORT_NAMES = Object.assign({}, ...Object.entries(Object.assign({}, POINT_SORTS,
    STRETCH_SORTS)).map(([k, v]) => ({ [k]: v.name })));
  // Labels of speed boards appear at this scale (metres per pixel) and finer, those of slow
  // orders at four times it.
  const LABEL_MPP = 4;
  // The finest scale: 5 cm a pixel.
  const MIN_MPP = 0.05;
  const CHUNK = 64;  // outline segments per chunk of the route's index
  const HIGHLIGHT = '#ff8c00';

  // ---- The page's elements -----------------------------------------------------------------

  const root = document.getElementById('scenario-plan');
  function element(tag, attributes, parent) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes || {})) {
      if (k === 'text') e.textContent = v; else e.setAttribute(k, v);
    }
    if (parent) parent.appendChild(e);
    return e;
  }
  const bar = element('div', { id: 'plan-bar' }, root);
  const titleBox = element('span', { id: 'plan-title' }, bar);
  const searchBox = element('span', { id: 'plan-search-box' }, bar);
  const searchInput = element('input', {
    id: 'plan-search', type: 'search', placeholder: 'station, or position: 12500 m',
    'aria-label': 'search a station or a position in metres', autocomplete: 'off',
  }, searchBox);
  const results = element('ul', { id: 'plan-results', role: 'listbox' }, searchBox);
  const fitButton = element('button', { id: 'plan-fit', type: 'button', text: 'Fit route',
    title: 'the whole route in view (key 0)' }, bar);
  const linksNote = element('span', { id: 'plan-links-note' }, bar);
  const summaryBox = element('span', { id: 'plan-summary' }, bar);
  const area = element('div', { id: 'plan-area' }, root);
  const canvas = element('canvas', { id: 'plan-canvas', tabindex: '0',
    'aria-label': 'plan of the route: drag to pan, wheel or + and - to zoom' }, area);
  const minimap = element('canvas', { id: 'plan-minimap', 'aria-label': 'the whole route' }, area);
  const hoverBox = element('div', { id: 'plan-hover', role: 'tooltip' }, area);
  const stripArea = element('div', { id: 'strip-area' }, root);
  const stripCanvas = element('canvas', { id: 'strip-canvas',
    'aria-label': 'speed limit, gradient and stations along the line' }, stripArea);
  const details = element('div', { id: 'plan-details', 'aria-live': 'polite' }, root);

  // ---- The scene -----------------------------------------------------------------------------

  let scene = null;
  let sceneNumber = 0;  // counts the scenes loaded
  // The outline: chainage and coordinates of each point, and chunks of CHUNK segments with
  // their boxes, so that a view passes over what it does not show.
  let routeM = new Float64Array(0), routeX = routeM, routeY = routeM;
  let chunks = [];
  let objects = [];  // every object, with its sort
  let bySort = {};
  let stations = [];  // by chainage
  let spacing = {};  // per point sort: the distance, in metres, that a quarter of them are closer
  let minimapImage = null;

  function loadScene(data) {
    if (typeof data === 'string') data = JSON.parse(data);
    if (!data || data.format !== SCENE_FORMAT) {
      throw new Error('scenario plan: a scene of format ' + SCENE_FORMAT + ' is expected');
    }
    scene = data;
    ++sceneNumber;
    const outline = data.outline || [];
    const n = Math.floor(outline.length / 3);
    routeM = new Float64Array(n); routeX = new Float64Array(n); routeY = new Float64Array(n);
    for (let i = 0; i < n; ++i) {
      routeM[i] = outline[3 * i]; routeX[i] = outline[3 * i + 1]; routeY[i] = outline[3 * i + 2];
    }
    chunks = [];
    for (let s = 0; s + 1 < n; s += CHUNK) {
      const e = Math.min(s + CHUNK, n - 1);
      let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (let i = s; i <= e; ++i) {
        x0 = Math.min(x0, routeX[i]); x1 = Math.max(x1, routeX[i]);
        y0 = Math.min(y0, routeY[i]); y1 = Math.max(y1, routeY[i]);
      }
      chunks.push({ s, e, x0, y0, x1, y1 });
    }
    objects = []; bySort = {};
    for (const sort of Object.keys(SORT_NAMES)) {
      bySort[sort] = [];
      for (const o of (data.objects && data.objects[sort]) || []) {
        o.sort = sort;
        o.id = objects.length;
        if (o.to === undefined) o.to = o.m;
        o.onRoute = typeof o.x === 'number';
        const file = o.file && data.files ? data.files[o.file - 1] : undefined;
        if (file !== undefined) o.link = { file, line: o.line };
        if (sort in STRETCH_SORTS && sort !== 'gradient') o.box = rangeBox(o.m, o.to);
        bySort[sort].push(o);
        objects.push(o);
      }
    }
    stations = bySort.station.slice().sort((a, b) => a.m - b.m);
    spacing = {};
    for (const sort of Object.keys(POINT_SORTS)) {
      const at = bySort[sort].map((o) => o.m).sort((a, b) => a - b);
      const gaps = [];
      for (let k = 1; k < at.length; ++k) gaps.push(at[k] - at[k - 1]);
      gaps.sort((a, b) => a - b);
      spacing[sort] = gaps.length ? Math.max(gaps[Math.floor(gaps.length / 4)], 1) : Infinity;
    }
    titleBox.textContent = data.scenario + ' \u2013 ' + data.line;
    document.title = titleBox.textContent;
    summaryBox.textContent = data.summary || '';
    linksNote.textContent = data.linksNote || '';
    linksNote.className = data.files && data.files.length ? '' : 'unlinked';
    minimapImage = null;
  }

  // The index of the segment that holds the chainage (0 to n - 2).
  function segmentAt(m) {
    let lo = 0, hi = routeM.length - 2;
    if (hi < 0) return 0;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (routeM[mid] <= m) lo = mid; else hi = mid - 1;
    }
    return lo;
  }

  // The point of the route at a chainage, between the outline's points.
  function pointAt(m) {
    const n = routeM.length;
    if (n === 0) return { x: 0, y: 0 };
    if (n === 1 || m <= routeM[0]) return { x: routeX[0], y: routeY[0] };
    if (m >= routeM[n - 1]) return { x: routeX[n - 1], y: routeY[n - 1] };
    const i = segmentAt(m);
    const t = (m - routeM[i]) / (routeM[i + 1] - routeM[i] || 1);
    return { x: routeX[i] + t * (routeX[i + 1] - routeX[i]),
      y: routeY[i] + t * (routeY[i + 1] - routeY[i]) };
  }

  function rangeBox(from, to) {
    const a = pointAt(from), b = pointAt(to);
    const box = { x0: Math.min(a.x, b.x), y0: Math.min(a.y, b.y),
      x1: Math.max(a.x, b.x), y1: Math.max(a.y, b.y) };
    for (let i = segmentAt(from) + 1; i < routeM.length && routeM[i] < to; ++i) {
      box.x0 = Math.min(box.x0, routeX[i]); box.x1 = Math.max(box.x1, routeX[i]);
      box.y0 = Math.min(box.y0, routeY[i]); box.y1 = Math.max(box.y1, routeY[i]);
    }
    return box;
  }

  // ---- The view ------------------------------------------------------------------------------

  // The centre of the view in plan coordinates and the pixels per metre; the second
  // coordinate points up the screen.
  const view = { x: 0, y: 0, ppm: 1 };
  let width = 1, height = 1, ratio = 1;
  const toScreenX = (x) => width / 2 + (x - view.x) * view.ppm;
  const toScreenY = (y) => height / 2 - (y - view.y) * view.ppm;
  const toPlanX = (px) => view.x + (px - width / 2) / view.ppm;
  const toPlanY = (py) => view.y - (py - height / 2) / view.ppm;

  function fitScale() {
    if (!scene) return 1;
    const [x0, y0, x1, y1] = scene.box;
    const sx = (width - 80) / Math.max(x1 - x0, 1e-9), sy = (height - 80) / Math.max(y1 - y0, 1e-9);
    const s = Math.min(sx, sy);
    return isFinite(s) && s > 0 ? s : 1;
  }

  function clampScale(ppm) {
    return Math.min(1 / MIN_MPP, Math.max(fitScale() / 8, ppm));
  }

  function fit() {
    if (!scene) return;
    const [x0, y0, x1, y1] = scene.box;
    view.x = (x0 + x1) / 2; view.y = (y0 + y1) / 2;
    view.ppm = fitScale();
    requestDraw();
  }

  // Zooms by `factor` keeping the plan point under (px, py) in its place.
  function zoomAt(factor, px, py) {
    const x = toPlanX(px), y = toPlanY(py);
    view.ppm = clampScale(view.ppm * factor);
    view.x = x - (px - width / 2) / view.ppm;
    view.y = y + (py - height / 2) / view.ppm;
    requestDraw();
  }

  function panBy(dx, dy) {
    view.x -= dx / view.ppm; view.y += dy / view.ppm;
    requestDraw();
  }

  // Centres the view on a plan point, zoomed in to at most `mpp` metres a pixel.
  function centreOn(x, y, mpp) {
    view.x = x; view.y = y;
    if (mpp && 1 / view.ppm > mpp) view.ppm = clampScale(1 / mpp);
    requestDraw();
  }

  // ---- Drawing -------------------------------------------------------------------------------

  const ctx = canvas.getContext('2d');
  const stripCtx = stripCanvas.getContext('2d');
  const miniCtx = minimap.getContext('2d');
  let drawPending = false;
  let hits = [];  // what the last frame drew where, for hover and click
  let drawnRoute = [];  // the route's screen points of the last frame: runs of [x, y, m, ...]
  let stripRange = [0, 1];
  // Times in milliseconds from the start of the page's loading.
  const stats = { scriptStartMs: performance.now(), firstDrawMs: null, lastDrawMs: 0, drawn: {},
    hidden: [], points: 0 };

  let selected = null, hovered = null;
  let marker = null;  // a chainage searched for, or hovered in the strip
  let stripCursor = null;  // the chainage under the pointer in the strip

  function requestDraw() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => { drawPending = false; draw(); });
  }

  // Gives each canvas as many pixels as it shows; the minimap's image is made again when its
  // canvas changes.
  function resize() {
    ratio = window.devicePixelRatio || 1;
    width = Math.max(1, canvas.clientWidth); height = Math.max(1, canvas.clientHeight);
    for (const [c, w, h] of [[canvas, width, height],
      [stripCanvas, stripCanvas.clientWidth, stripCanvas.clientHeight],
      [minimap, minimap.clientWidth, minimap.clientHeight]]) {
      const pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
      if (c.width !== pw || c.height !== ph) {
        c.width = pw; c.height = ph;
        if (c === minimap) minimapImage = null;
      }
    }
  }

  // The screen points of the route from chainage `from` to `to`, in runs cut where the route
  // leaves the view (when `cull`), each point [x, y, m]; points closer than a pixel to the one
  // before are passed over.
  function trace(from, to, cull, offset) {
    const runs = [];
    const n = routeM.length;
    if (n < 2 || !(to >= from)) return runs;
    const margin = 20 / view.ppm + (offset ? Math.abs(offset) / view.ppm : 0);
    const vx0 = toPlanX(0) - margin, vx1 = toPlanX(width) + margin;
    const vy0 = toPlanY(height) - margin, vy1 = toPlanY(0) + margin;
    const first = segmentAt(from), last = segmentAt(to);
    // The last point passed over, kept for the end of the run.
    let run = null, lx = 0, ly = 0, pending = false, px0 = 0, py0 = 0, pm = 0;
    const put = (x, y, m, force) => {
      const px = toScreenX(x), py = toScreenY(y);
      if (!run) { run = [px, py, m]; runs.push(run); lx = px; ly = py; pending = false; return; }
      if (!force && Math.abs(px - lx) < 0.8 && Math.abs(py - ly) < 0.8) {
        pending = true; px0 = px; py0 = py; pm = m;
        return;
      }
      run.push(px, py, m); lx = px; ly = py; pending = false;
    };
    const close = () => {
      if (run && pending) run.push(px0, py0, pm);
      run = null; pending = false;
    };
    for (let c = Math.floor(first / CHUNK); c < chunks.length && chunks[c].s <= last; ++c) {
      const k = chunks[c];
      if (cull && (k.x1 < vx0 || k.x0 > vx1 || k.y1 < vy0 || k.y0 > vy1)) { close(); continue; }
      const s0 = Math.max(k.s, first), s1 = Math.min(k.e - 1, last);
      for (let s = s0; s <= s1; ++s) {
        if (!run) {
          if (s === first) { const p = pointAt(from); put(p.x, p.y, from, true); }
          else put(routeX[s], routeY[s], routeM[s], true);
        }
        if (s === last) { const p = pointAt(to); put(p.x, p.y, to, true); }
        else put(routeX[s + 1], routeY[s + 1], routeM[s + 1], false);
      }
    }
    close();
    if (offset) for (const r of runs) offsetRun(r, offset);
    return runs.filter((r) => r.length >= 6);
  }

  // Moves each point of a run `offset` pixels to the right of the route (left when negative).
  function offsetRun(r, offset) {
    const k = r.length / 3;
    const xs = [], ys = [];
    for (let i = 0; i < k; ++i) {
      const a = Math.max(0, i - 1), b = Math.min(k - 1, i + 1);
      let dx = r[3 * b] - r[3 * a], dy = r[3 * b + 1] - r[3 * a + 1];
      const l = Math.hypot(dx, dy) || 1;
      dx /= l; dy /= l;
      xs.push(r[3 * i] - dy * offset); ys.push(r[3 * i + 1] + dx * offset);
    }
    for (let i = 0; i < k; ++i) { r[3 * i] = xs[i]; r[3 * i + 1] = ys[i]; }
  }

  function strokeRuns(c, runs) {
    c.beginPath();
    for (const r of runs) {
      c.moveTo(r[0], r[1]);
      for (let i = 3; i < r.length; i += 3) c.lineTo(r[i], r[i + 1]);
    }
    c.stroke();
  }

  function onScreen(px, py, margin) {
    return px >= -margin && px <= width + margin && py >= -margin && py <= height + margin;
  }

  function boxInView(b) {
    const m = 30 / view.ppm;
    return !(b.x1 < toPlanX(0) - m || b.x0 > toPlanX(width) + m ||
      b.y1 < toPlanY(height) - m || b.y0 > toPlanY(0) + m);
  }

  // The width of a text in a font, measured once.
  const widths = new Map();
  function textWidth(c, text, font) {
    const key = font + '\n' + text;
    let w = widths.get(key);
    if (w === undefined) {
      c.font = font;
      w = c.measureText(text).width;
      if (widths.size > 10000) widths.clear();
      widths.set(key, w);
    }
    return w;
  }

  // Labels take free room in the order asked for; one that finds none is left out.
  class Labels {
    constructor() { this.cells = new Map(); }
    key(i, j) { return i * 100003 + j; }
    free(b) {
      if (b.x0 < 2 || b.y0 < 2 || b.x1 > width - 2 || b.y1 > height - 2) return false;
      for (let i = Math.floor(b.x0 / 64); i <= Math.floor(b.x1 / 64); ++i) {
        for (let j = Math.floor(b.y0 / 64); j <= Math.floor(b.y1 / 64); ++j) {
          for (const t of this.cells.get(this.key(i, j)) || []) {
            if (b.x0 < t.x1 && t.x0 < b.x1 && b.y0 < t.y1 && t.y0 < b.y1) return false;
          }
        }
      }
      return true;
    }
    take(b) {
      for (let i = Math.floor(b.x0 / 64); i <= Math.floor(b.x1 / 64); ++i) {
        for (let j = Math.floor(b.y0 / 64); j <= Math.floor(b.y1 / 64); ++j) {
          const k = this.key(i, j);
          if (!this.cells.has(k)) this.cells.set(k, []);
          this.cells.get(k).push(b);
        }
      }
    }
    // Places `text` beside (x, y), `gap` away, preferring the side (nx, ny); true when drawn.
    place(c, text, x, y, gap, nx, ny, font, colour, required) {
      const w = textWidth(c, text, font), h = parseFloat(font) * 1.15;
      c.font = font;
      const spots = [];
      for (const [dx, dy] of [[nx, ny], [-nx, -ny], [1, 0], [-1, 0], [0, -1], [0, 1]]) {
        if (dx === 0 && dy === 0) continue;
        const cx = x + dx * (gap + w / 2), cy = y + dy * (gap + h / 2);
        spots.push({ cx, cy, x0: cx - w / 2 - 1, y0: cy - h / 2 - 1, x1: cx + w / 2 + 1,
          y1: cy + h / 2 + 1 });
      }
      // A required label takes its first spot when no spot is free.
      const b = spots.find((s) => this.free(s)) || (required ? spots[0] : null);
      if (!b) return false;
      this.take(b);
      c.fillStyle = colour;
      c.textAlign = 'center'; c.textBaseline = 'middle';
      c.fillText(text, b.cx, b.cy);
      return true;
    }
  }

  // The normal to the right of an object's direction, on the screen.
  function rightOf(o) {
    const dx = o.dx || 0, dy = o.dy || 0;
    if (dx === 0 && dy === 0) return [0, 1];
    return [dy, dx];
  }

  function symbol(c, sort, x, y, o) {
    c.lineWidth = 1;
    c.setLineDash([]);
    switch (sort) {
      case 'station': {
        const stop = o.variant === 1;
        c.beginPath(); c.arc(x, y, 4.5, 0, 2 * Math.PI);
        c.fillStyle = '#ffffff'; c.fill();
        c.lineWidth = 1.5; c.strokeStyle = stop ? palette.station : palette.noStopStation;
        if (!stop) c.setLineDash([2, 1.5]);
        c.stroke(); c.setLineDash([]);
        break;
      }
      case 'signal':
        c.beginPath(); c.arc(x, y, 4.5, 0, 2 * Math.PI);
        c.fillStyle = palette.signal; c.fill(); c.strokeStyle = '#5a0d0d'; c.stroke();
        break;
      case 'speedBoard':
        c.fillStyle = palette.speedBoard; c.fillRect(x - 4.5, y - 4.5, 9, 9);
        c.strokeStyle = '#0b2f4d'; c.strokeRect(x - 4.5, y - 4.5, 9, 9);
        break;
      case 'signboard':
        c.fillStyle = palette.signboard; c.fillRect(x - 5.5, y - 4, 11, 8);
        c.strokeStyle = '#5c4700'; c.strokeRect(x - 5.5, y - 4, 11, 8);
        break;
      case 'warningBoard':
        c.beginPath(); c.moveTo(x, y - 5); c.lineTo(x + 5, y + 4); c.lineTo(x - 5, y + 4);
        c.closePath(); c.fillStyle = palette.warningBoard; c.fill();
        c.strokeStyle = '#7a3f00'; c.stroke();
        break;
      case 'abbattimento':
        c.beginPath(); c.moveTo(x, y - 3); c.lineTo(x + 3, y); c.lineTo(x, y + 3);
        c.lineTo(x - 3, y); c.closePath(); c.fillStyle = palette.abbattimento; c.fill();
        break;
    }
  }

  // A round distance of 1, 2 or 5 times a power of ten, at least `least`.
  function niceAbove(least) {
    const p = Math.pow(10, Math.floor(Math.log10(least)));
    for (const f of [1, 2, 5, 10]) if (f * p >= least) return f * p;
    return 10 * p;
  }

  function distanceText(m) {
    return m >= 1000 ? (m / 1000) + ' km' : Math.round(m) + ' m';
  }

  // Metres as the author writes them, and as the hover texts give them: "3000 m".
  function metresText(m) {
    return Math.round(m) + ' m';
  }

  function draw() {
    const started = performance.now();
    resize();
    const c = ctx;
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.fillStyle = '#fbfbf8'; c.fillRect(0, 0, width, height);
    hits = [];
    stats.drawn = {}; stats.hidden = [];
    if (!scene) { drawStrip(); return; }
    const mpp = 1 / view.ppm;
    const count = (sort) => { stats.drawn[sort] = (stats.drawn[sort] || 0) + 1; };

    // Bands along the route: mountain sides, curves on the side they turn to, slow orders.
    c.lineCap = 'butt'; c.lineJoin = 'round';
    // Each style is stroked once, all its stretches in one path.
    const bands = [['mountainSide', 12, 0, 0.4], ['curve', 4, 9, 1], ['slowOrder', 9, 0, 0.55]];
    for (const [sort, lineWidth, offset, alpha] of bands) {
      const paths = new Map();  // colour: runs
      for (const o of bySort[sort]) {
        if (!o.box || !boxInView(o.box)) continue;
        // A stretch shorter than a few pixels is not told apart from the route at this scale.
        if (Math.max(o.box.x1 - o.box.x0, o.box.y1 - o.box.y0) * view.ppm < 3 &&
          o !== selected) continue;
        const runs = trace(o.m, o.to, false, offset * (o.side || 0));
        if (!runs.length) continue;
        const colour = sort === 'curve' ?
          palette.curve[o.variant >= 1 && o.variant <= 6 ? o.variant : 0] : palette[sort];
        if (!paths.has(colour)) paths.set(colour, []);
        paths.get(colour).push(...runs);
        hits.push({ o, runs, width: Math.max(lineWidth, 8) });
        count(sort);
      }
      c.lineWidth = lineWidth; c.globalAlpha = alpha;
      for (const [colour, runs] of paths) { c.strokeStyle = colour; strokeRuns(c, runs); }
      c.globalAlpha = 1;
    }

    // The route and its run-out.
    const lineEnd = scene.lineLength;
    c.lineWidth = 2.5; c.strokeStyle = palette.route;
    drawnRoute = trace(0, Math.min(lineEnd, scene.last), true, 0);
    strokeRuns(c, drawnRoute);
    if (scene.last > lineEnd) {
      const runOut = trace(lineEnd, scene.last, true, 0);
      c.lineWidth = 1.5; c.strokeStyle = palette.runOut; c.setLineDash([6, 4]);
      strokeRuns(c, runOut); c.setLineDash([]);
      drawnRoute = drawnRoute.concat(runOut);
    }
    stats.points = drawnRoute.reduce((n, r) => n + r.length / 3, 0);

    const labels = new Labels();
    // Selection and hover, under the symbols.
    for (const [o, colour, w] of [[selected, HIGHLIGHT, 4], [hovered, '#ffd08a', 3]]) {
      if (!o) continue;
      if (o.sort in STRETCH_SORTS && o.sort !== 'gradient' && o.box) {
        c.lineWidth = 16 + w; c.strokeStyle = colour; c.globalAlpha = 0.45;
        strokeRuns(c, trace(o.m, o.to, false, 0)); c.globalAlpha = 1;
      } else if (o.onRoute) {
        c.beginPath(); c.arc(toScreenX(o.x), toScreenY(o.y), 9, 0, 2 * Math.PI);
        c.lineWidth = w; c.strokeStyle = colour; c.stroke();
      }
    }

    // Kilometre ticks along the visible parts of the route.
    const tick = niceAbove(Math.max(100, 90 * mpp));
    c.strokeStyle = palette.tick; c.lineWidth = 1.2;
    const tickLabels = [];
    for (const r of drawnRoute) {
      const m0 = r[2], m1 = r[r.length - 1];
      for (let m = Math.ceil(m0 / tick) * tick; m <= m1 && m <= scene.last; m += tick) {
        const p = pointAt(m);
        const px = toScreenX(p.x), py = toScreenY(p.y);
        if (!onScreen(px, py, 0)) continue;
        const i = segmentAt(m);
        const dx = routeX[i + 1] - routeX[i], dy = routeY[i + 1] - routeY[i];
        const l = Math.hypot(dx, dy) || 1;
        const [nx, ny] = [dy / l, dx / l];
        c.beginPath(); c.moveTo(px - nx * 5, py - ny * 5); c.lineTo(px + nx * 5, py + ny * 5);
        c.stroke();
        tickLabels.push([distanceText(m), px, py, nx, ny]);
      }
    }

    // Point objects, where the scale lets them be told apart.
    const order = ['abbattimento', 'warningBoard', 'signboard', 'speedBoard', 'signal', 'station'];
    const placed = [];
    for (const sort of order) {
      const info = POINT_SORTS[sort];
      if (!info.always && (mpp > CELL_OBJECTS_MPP || spacing[sort] / mpp < APART_PX)) {
        if (bySort[sort].length) stats.hidden.push(sort);
        continue;
      }
      for (const o of bySort[sort]) {
        if (!o.onRoute) continue;
        const ax = toScreenX(o.x), ay = toScreenY(o.y);
        if (!onScreen(ax, ay, 40)) continue;
        let sx = ax, sy = ay;
        if (info.side) {
          const [nx, ny] = rightOf(o);
          sx = ax + nx * info.side * info.stalk; sy = ay + ny * info.side * info.stalk;
          c.beginPath(); c.moveTo(ax, ay); c.lineTo(sx, sy);
          c.strokeStyle = '#555555'; c.lineWidth = 0.8; c.stroke();
        }
        symbol(c, sort, sx, sy, o);
        labels.take({ x0: sx - 5, y0: sy - 5, x1: sx + 5, y1: sy + 5 });
        hits.push({ o, x: sx, y: sy, r: sort === 'abbattimento' ? 5 : 7 });
        placed.push([o, sx, sy]);
        count(sort);
      }
    }

    // Labels, most important first: stations, signboards, slow orders, speed boards, ticks.
    let alternate = 1;
    for (const [o, x, y] of placed.filter(([o]) => o.sort === 'station')) {
      const [nx, ny] = rightOf(o);
      labels.place(c, o.label || '', x, y, 8, nx * alternate, ny * alternate,
        '12px "DejaVu Sans", Arial, sans-serif', '#111111', o === selected);
      alternate = -alternate;
    }
    for (const [o, x, y] of placed.filter(([o]) => o.sort === 'signboard')) {
      const [nx, ny] = rightOf(o);
      labels.place(c, o.label || '', x, y, 8, nx, ny, '11px "DejaVu Sans", Arial, sans-serif',
        '#5c4700', false);
    }
    if (mpp <= LABEL_MPP * 4) {
      for (const o of bySort.slowOrder) {
        if (!o.onRoute) continue;
        const x = toScreenX(o.x), y = toScreenY(o.y);
        if (!onScreen(x, y, 0)) continue;
        const [nx, ny] = rightOf(o);
        labels.place(c, o.label || '', x, y, 9, nx, ny, '12px "DejaVu Sans", Arial, sans-serif',
          palette.slowOrder, false);
      }
    }
    if (mpp <= LABEL_MPP) {
      for (const [o, x, y] of placed.filter(([o]) => o.sort === 'speedBoard')) {
        const [nx, ny] = rightOf(o);
        labels.place(c, o.label || '', x, y, 7, -nx, -ny, '11px "DejaVu Sans", Arial, sans-serif',
          palette.speedBoard, false);
      }
    }
    for (const [text, x, y, nx, ny] of tickLabels) {
      labels.place(c, text, x, y, 7, nx, ny, '10px "DejaVu Sans", Arial, sans-serif',
        palette.tick, false);
    }

    // The chainage searched for, or pointed at in the strip.
    for (const m of [marker, stripCursor]) {
      if (m === null) continue;
      const p = pointAt(m);
      const x = toScreenX(p.x), y = toScreenY(p.y);
      c.beginPath(); c.arc(x, y, 7, 0, 2 * Math.PI);
      c.lineWidth = 2.5; c.strokeStyle = HIGHLIGHT; c.stroke();
      c.beginPath(); c.arc(x, y, 2, 0, 2 * Math.PI); c.fillStyle = HIGHLIGHT; c.fill();
    }

    drawScale(c, mpp);
    drawMinimap();
    drawStrip();
    stats.lastDrawMs = performance.now() - started;
    if (stats.firstDrawMs === null) {
      stats.firstDrawMs = performance.now();
      document.documentElement.setAttribute('data-first-draw-ms', stats.firstDrawMs.toFixed(1));
    }
  }

  function drawScale(c, mpp) {
    const metres = niceAbove(60 * mpp);
    const length = metres / mpp;
    const x = 12, y = height - 14;
    c.strokeStyle = '#222222'; c.lineWidth = 1.5; c.setLineDash([]);
    c.beginPath(); c.moveTo(x, y - 5); c.lineTo(x, y); c.lineTo(x + length, y);
    c.lineTo(x + length, y - 5); c.stroke();
    c.font = '11px "DejaVu Sans", Arial, sans-serif'; c.fillStyle = '#222222';
    c.textAlign = 'left'; c.textBaseline = 'bottom';
    c.fillText(distanceText(metres), x + length + 6, y + 4);
    if (stats.hidden.length) {
      c.fillStyle = '#777777';
      c.fillText('zoom in for ' + stats.hidden.map((s) => POINT_SORTS[s].name + 's').join(', '),
        x, y - 10);
    }
  }

  // ---- The minimap ---------------------------------------------------------------------------

  let miniScale = 1, miniX = 0, miniY = 0;
  const miniW = () => minimap.clientWidth, miniH = () => minimap.clientHeight;

  function drawMinimap() {
    const c = miniCtx, w = miniW(), h = miniH();
    if (!scene || w < 2) return;
    const [x0, y0, x1, y1] = scene.box;
    miniScale = Math.min((w - 12) / Math.max(x1 - x0, 1e-9), (h - 12) / Math.max(y1 - y0, 1e-9));
    if (!isFinite(miniScale) || miniScale <= 0) miniScale = 1;
    miniX = (x0 + x1) / 2; miniY = (y0 + y1) / 2;
    const mx = (x) => w / 2 + (x - miniX) * miniScale, my = (y) => h / 2 - (y - miniY) * miniScale;
    if (!minimapImage) {
      minimapImage = document.createElement('canvas');
      minimapImage.width = minimap.width; minimapImage.height = minimap.height;
      const m = minimapImage.getContext('2d');
      m.setTransform(ratio, 0, 0, ratio, 0, 0);
      m.strokeStyle = palette.route; m.lineWidth = 1.2; m.lineJoin = 'round';
      m.beginPath();
      let lx = NaN, ly = NaN;
      for (let i = 0; i < routeM.length && routeM[i] <= scene.lineLength; ++i) {
        const px = mx(routeX[i]), py = my(routeY[i]);
        if (i > 0 && Math.abs(px - lx) < 0.5 && Math.abs(py - ly) < 0.5) continue;
        if (i === 0) m.moveTo(px, py); else m.lineTo(px, py);
        lx = px; ly = py;
      }
      m.stroke();
      m.fillStyle = palette.station;
      for (const s of stations) {
        if (s.onRoute) m.fillRect(mx(s.x) - 1, my(s.y) - 1, 2, 2);
      }
    }
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, minimap.width, minimap.height);
    c.drawImage(minimapImage, 0, 0);
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    const rx0 = mx(toPlanX(0)), ry0 = my(toPlanY(0)), rx1 = mx(toPlanX(width)),
      ry1 = my(toPlanY(height));
    c.strokeStyle = HIGHLIGHT; c.lineWidth = 1.5;
    c.strokeRect(rx0, ry0, Math.max(rx1 - rx0, 3), Math.max(ry1 - ry0, 3));
  }

  function minimapGo(e) {
    const b = minimap.getBoundingClientRect();
    const px = e.clientX - b.left, py = e.clientY - b.top;
    view.x = miniX + (px - miniW() / 2) / miniScale;
    view.y = miniY - (py - miniH() / 2) / miniScale;
    requestDraw();
  }

  // ---- The strip -----------------------------------------------------------------------------

  const STRIP = { left: 50, right: 12, names: 12, speedTop: 22, speedBottom: 100,
    gradientTop: 112, gradientBottom: 158, axis: 166 };

  // The chainages the strip shows: those of the route in view, or the whole line.
  function visibleChainages() {
    const length = Math.max(scene.stripLength, 1);
    let lo = Infinity, hi = -Infinity;
    for (const r of drawnRoute) {
      for (let i = 0; i + 3 < r.length; i += 3) {
        const t = clip(r[i], r[i + 1], r[i + 3], r[i + 4]);
        if (!t) continue;
        const m0 = r[i + 2], m1 = r[i + 5];
        lo = Math.min(lo, m0 + t[0] * (m1 - m0)); hi = Math.max(hi, m0 + t[1] * (m1 - m0));
      }
    }
    if (!(hi > lo)) return [0, length];
    const pad = Math.max((hi - lo) * 0.03, 50);
    lo = Math.max(0, lo - pad); hi = Math.min(length, hi + pad);
    return hi > lo ? [lo, hi] : [0, length];
  }

  // The part of the segment from (ax, ay) to (bx, by) inside the plan's canvas, as the
  // fractions [t0, t1] of its length; nothing when it passes outside.
  function clip(ax, ay, bx, by) {
    let t0 = 0, t1 = 1;
    const dx = bx - ax, dy = by - ay;
    for (const [p, q] of [[-dx, ax], [dx, width - ax], [-dy, ay], [dy, height - ay]]) {
      if (p === 0) {
        if (q < 0) return null;
      } else {
        const t = q / p;
        if (p < 0) t0 = Math.max(t0, t); else t1 = Math.min(t1, t);
      }
    }
    return t0 <= t1 ? [t0, t1] : null;
  }

  let stripWidth = 1;  // of the strip's chainage axis, in pixels

  function stripX(m) {
    return STRIP.left + (m - stripRange[0]) / (stripRange[1] - stripRange[0]) * stripWidth;
  }

  function stripMetre(px) {
    return stripRange[0] + (px - STRIP.left) / stripWidth * (stripRange[1] - stripRange[0]);
  }

  function stepsAt(steps, m) {
    for (let i = 0; i < steps.length; i += 3) {
      if (m >= steps[i] && m < steps[i + 1]) return steps[i + 2];
    }
    return null;
  }

  function gradientAt(m) {
    return bySort.gradient.find((g) => m >= g.m && m < g.to) || null;
  }

  // The strip is drawn again only when what it shows changes.
  let stripShows = '';

  function drawStrip() {
    const c = stripCtx, w = stripCanvas.clientWidth, h = stripCanvas.clientHeight;
    const range = scene ? visibleChainages() : [0, 1];
    const shows = [sceneNumber, w, h, ratio, range[0], range[1], marker, stripCursor,
      selected ? selected.id : -1].join(' ');
    if (shows === stripShows) return;
    stripShows = shows;
    stripWidth = Math.max(1, w - STRIP.left - STRIP.right);
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.fillStyle = '#ffffff'; c.fillRect(0, 0, w, h);
    if (!scene) return;
    stripRange = range;
    const [from, to] = stripRange;
    const left = STRIP.left, right = w - STRIP.right;
    const font = '10px "DejaVu Sans", Arial, sans-serif';
    c.font = font;
    c.fillStyle = '#f7f7f4'; c.strokeStyle = '#cccccc'; c.lineWidth = 0.5;
    for (const [t, b] of [[STRIP.speedTop, STRIP.speedBottom],
      [STRIP.gradientTop, STRIP.gradientBottom]]) {
      c.fillRect(left, t, right - left, b - t); c.strokeRect(left, t, right - left, b - t);
    }
    const speed = scene.strip.speed, lineSpeed = scene.strip.lineSpeed;
    let top = 0;
    for (let i = 2; i < lineSpeed.length; i += 3) top = Math.max(top, lineSpeed[i]);
    for (let i = 2; i < speed.length; i += 3) top = Math.max(top, speed[i]);
    top = (Math.floor(Math.max(top, 0) / 10) + 1) * 10;
    const speedY = (v) => STRIP.speedBottom - Math.max(v, 0) / top * (STRIP.speedBottom - STRIP.speedTop);
    let steepest = 1;
    for (const g of bySort.gradient) steepest = Math.max(steepest, Math.abs(g.variant || 0));
    const gm = (STRIP.gradientTop + STRIP.gradientBottom) / 2;
    const gh = (STRIP.gradientBottom - STRIP.gradientTop) / 2 - 3;
    const gradientY = (v) => gm - v / steepest * gh;
    const clipX = (m) => Math.max(left, Math.min(right, stripX(m)));

    // Slow orders tint the speed band.
    c.fillStyle = palette.slowOrder; c.globalAlpha = 0.15;
    for (const o of bySort.slowOrder) {
      if (o.to < from || o.m > to) continue;
      const x0 = clipX(o.m), x1 = clipX(Math.max(o.to, o.m + 50));
      c.fillRect(x0, STRIP.speedTop, Math.max(x1 - x0, 1), STRIP.speedBottom - STRIP.speedTop);
    }
    c.globalAlpha = 1;

    // Level labels: the levels of the steps in view, kept apart.
    const levels = (steps, y, text) => {
      const seen = new Set([0]);
      for (let i = 0; i < steps.length; i += 3) {
        if (steps[i + 1] > from && steps[i] < to) seen.add(steps[i + 2]);
      }
      let last = -Infinity;
      c.textAlign = 'right'; c.textBaseline = 'middle'; c.fillStyle = '#444444';
      for (const v of [...seen].sort((a, b) => b - a)) {
        const py = y(v);
        c.strokeStyle = '#e2e2e2'; c.lineWidth = 0.5;
        c.beginPath(); c.moveTo(left, py); c.lineTo(right, py); c.stroke();
        if (py - last < 10) continue;
        c.fillText(text(v), left - 4, py);
        last = py;
      }
    };
    levels(speed.concat(lineSpeed), speedY, String);
    const gradientSteps = [];
    for (const g of bySort.gradient) gradientSteps.push(g.m, g.to, g.variant || 0);
    levels(gradientSteps, gradientY, signed);

    const stepLine = (steps, y, colour, lineWidth, dash) => {
      c.strokeStyle = colour; c.lineWidth = lineWidth; c.setLineDash(dash);
      c.beginPath();
      let started = false;
      for (let i = 0; i < steps.length; i += 3) {
        if (steps[i + 1] < from || steps[i] > to) continue;
        const x0 = clipX(steps[i]), x1 = clipX(steps[i + 1]), py = y(steps[i + 2]);
        if (!started) { c.moveTo(x0, py); started = true; } else c.lineTo(x0, py);
        c.lineTo(x1, py);
      }
      c.stroke(); c.setLineDash([]);
    };
    c.globalAlpha = 0.6;
    stepLine(lineSpeed, speedY, palette.speed, 1, [4, 3]);
    c.globalAlpha = 1;
    stepLine(speed, speedY, palette.speed, 1.8, []);
    stepLine(gradientSteps, gradientY, palette.gradient, 1.8, []);

    c.textAlign = 'left'; c.textBaseline = 'alphabetic';
    c.fillStyle = palette.speed; c.fillText('speed limit (km/h)', left + 4, STRIP.speedTop + 11);
    c.fillStyle = palette.gradient;
    c.fillText('gradient (\u2030)', left + 4, STRIP.gradientTop + 11);

    // Stations: a line across the bands and a mark on the axis; names above, kept apart.
    let lastName = -Infinity;
    for (const s of stations) {
      if (s.m < from || s.m > to) continue;
      const x = stripX(s.m), stop = s.variant === 1;
      const colour = stop ? palette.station : palette.noStopStation;
      c.strokeStyle = colour; c.lineWidth = 0.7; c.setLineDash(stop ? [3, 2] : [1, 2]);
      c.beginPath(); c.moveTo(x, STRIP.speedTop); c.lineTo(x, STRIP.axis); c.stroke();
      c.setLineDash([]);
      c.beginPath(); c.arc(x, STRIP.axis, 3, 0, 2 * Math.PI);
      c.fillStyle = stop ? colour : '#ffffff'; c.fill(); c.lineWidth = 1; c.stroke();
      const name = s.label || '';
      const nw = textWidth(c, name, font);
      c.font = font;
      if (x - nw / 2 > lastName + 4 || s === selected) {
        c.fillStyle = colour; c.textAlign = 'center';
        c.fillText(name, x, STRIP.names + 2);
        lastName = x + nw / 2;
      }
    }

    // The chainage axis.
    c.strokeStyle = '#222222'; c.lineWidth = 1;
    c.beginPath(); c.moveTo(left, STRIP.axis); c.lineTo(right, STRIP.axis); c.stroke();
    const step = niceAbove(Math.max((to - from) / Math.max((right - left) / 90, 1), 1));
    c.fillStyle = '#222222'; c.textAlign = 'center'; c.textBaseline = 'top';
    for (let m = Math.ceil(from / step) * step; m <= to; m += step) {
      const x = stripX(m);
      c.beginPath(); c.moveTo(x, STRIP.axis); c.lineTo(x, STRIP.axis + 4); c.stroke();
      c.fillText(distanceText(m), x, STRIP.axis + 6);
    }

    // The selected object's stretch, and the chainage pointed at.
    if (selected && selected.to >= from && selected.m <= to) {
      const x0 = clipX(selected.m), x1 = clipX(selected.to);
      c.fillStyle = HIGHLIGHT; c.globalAlpha = 0.25;
      c.fillRect(x0 - 1, STRIP.speedTop, Math.max(x1 - x0, 0) + 2, STRIP.axis - STRIP.speedTop);
      c.globalAlpha = 1;
    }
    for (const m of [marker, stripCursor]) {
      if (m === null || m < from || m > to) continue;
      const x = stripX(m);
      c.strokeStyle = HIGHLIGHT; c.lineWidth = 1.5;
      c.beginPath(); c.moveTo(x, STRIP.speedTop); c.lineTo(x, STRIP.axis); c.stroke();
    }
  }

  function signed(v) { return v > 0 ? '+' + v : String(v); }

  // What the line holds at a chainage: speed limit and gradient, in the author's units.
  function chainageText(m) {
    const metre = Math.round(m);
    let text = 'chainage ' + metresText(metre);
    const v = stepsAt(scene.strip.speed, metre), line = stepsAt(scene.strip.lineSpeed, metre);
    if (v !== null) {
      text += ': speed limit ' + v + ' km/h';
      if (line !== null && line !== v) text += ' (the line\u2019s own ' + line + ' km/h)';
    }
    const g = gradientAt(metre);
    if (g) text += ', gradient ' + signed(g.variant || 0) + ' per mille';
    return text;
  }

  // ---- What is under the pointer ------------------------------------------------------------

  function distanceToRuns(runs, x, y) {
    let best = Infinity, m = null;
    for (const r of runs) {
      for (let i = 0; i + 3 < r.length; i += 3) {
        const ax = r[i], ay = r[i + 1], bx = r[i + 3], by = r[i + 4];
        const dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        const t = l2 > 0 ? Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / l2)) : 0;
        const d = Math.hypot(ax + t * dx - x, ay + t * dy - y);
        if (d < best) { best = d; m = r[i + 2] + t * (r[i + 5] - r[i + 2]); }
      }
    }
    return { d: best, m };
  }

  // The object drawn nearest to (x, y): a symbol first, then a band.
  function objectAt(x, y) {
    let best = null, bestD = Infinity;
    for (const h of hits) {
      if (h.runs) continue;
      const d = Math.hypot(h.x - x, h.y - y);
      if (d <= h.r + 2 && d < bestD) { best = h.o; bestD = d; }
    }
    if (best) return best;
    for (let k = hits.length - 1; k >= 0; --k) {
      const h = hits[k];
      if (!h.runs) continue;
      const { d } = distanceToRuns(h.runs, x, y);
      if (d <= h.width / 2 + 2 && d < bestD) { best = h.o; bestD = d; }
    }
    return best;
  }

  function linkText(o) {
    return o && o.link ? o.link.file + ':' + o.link.line : '';
  }

  function showHover(o, text, clientX, clientY) {
    if (!o && !text) { hoverBox.style.display = 'none'; return; }
    hoverBox.textContent = '';
    element('div', { text: o ? o.title : text }, hoverBox);
    if (o && o.link) element('div', { class: 'link', text: linkText(o) }, hoverBox);
    const b = area.getBoundingClientRect();
    hoverBox.style.display = 'block';
    const x = clientX - b.left + 14, y = clientY - b.top + 14;
    hoverBox.style.left = Math.min(x, Math.max(0, b.width - hoverBox.offsetWidth - 4)) + 'px';
    hoverBox.style.top = (y + hoverBox.offsetHeight > b.height ? y - hoverBox.offsetHeight - 20 : y) + 'px';
  }

  function showDetails() {
    details.textContent = '';
    if (selected) {
      element('span', { class: 'sort', text: SORT_NAMES[selected.sort] }, details);
      element('span', { id: 'plan-details-title', text: selected.title }, details);
      if (selected.link) {
        element('span', { id: 'plan-details-link', class: 'link', text: linkText(selected) },
          details);
      } else {
        element('span', { class: 'hint', text: ' (not linked to a line of the text files)' },
          details);
      }
    } else if (marker !== null) {
      element('span', { id: 'plan-details-title', text: chainageText(marker) }, details);
    } else {
      element('span', { class: 'hint',
        text: 'Click an object for its details; drag to pan, wheel to zoom, 0 to fit.' }, details);
    }
  }

  function reveal(o) {
    if (!o || !o.link) return;
    const link = { file: o.link.file, line: o.link.line, sort: o.sort, title: o.title };
    if (typeof api.onReveal === 'function') api.onReveal(link);
    document.dispatchEvent(new CustomEvent('scenarioplanreveal', { detail: link }));
    const message = { type: 'reveal', file: link.file, line: link.line };
    if (vscode) vscode.postMessage(message);
    else if (window.parent && window.parent !== window) window.parent.postMessage(message, '*');
  }

  function select(o, bringIntoView) {
    selected = o;
    if (o) marker = null;
    if (o && bringIntoView) {
      // Close enough for its sort to be drawn.
      const mpp = o.sort in POINT_SORTS ?
        Math.min(spacing[o.sort] / (2 * APART_PX), CELL_OBJECTS_MPP / 2, 5) : 10;
      if (o.onRoute) {
        centreOn(o.x, o.y, mpp);
      } else if (o.sort === 'gradient' && scene) {
        const p = pointAt((o.m + o.to) / 2);
        centreOn(p.x, p.y, null);
      }
    }
    showDetails();
    requestDraw();
  }

  // ---- Search --------------------------------------------------------------------------------

  // A position as an author writes it: "12500", "12500 m", "12.5 km" or "12+500".
  function parsePosition(text) {
    const t = text.trim().toLowerCase();
    let r = /^(\d+)\s*\+\s*(\d{1,3})$/.exec(t);
    if (r) return Number(r[1]) * 1000 + Number(r[2]);
    r = /^(\d+(?:[.,]\d+)?)\s*(m|km)?$/.exec(t);
    if (!r) return null;
    const v = Number(r[1].replace(',', '.'));
    return r[2] === 'km' ? v * 1000 : v;
  }

  function candidates(text) {
    const found = [];
    if (!scene) return found;
    const m = parsePosition(text);
    if (m !== null) {
      const metre = Math.round(m);
      found.push({ text: 'position ' + metresText(metre), go: () => goToChainage(metre) });
    }
    const t = text.trim().toLowerCase();
    if (t) {
      const named = objects.filter((o) => (o.sort === 'station' || o.sort === 'signboard') &&
        (o.label || '').toLowerCase().includes(t));
      named.sort((a, b) => ((b.label || '').toLowerCase().startsWith(t) -
        (a.label || '').toLowerCase().startsWith(t)) || a.m - b.m);
      for (const o of named.slice(0, 12)) {
        found.push({ text: o.label + ' \u2013 ' + SORT_NAMES[o.sort] + ' at ' + metresText(o.m),
          go: () => select(o, true) });
      }
    }
    return found;
  }

  let shown = [], active = 0;
  function showResults() {
    shown = candidates(searchInput.value);
    active = 0;
    results.textContent = '';
    shown.forEach((r, k) => {
      const li = element('li', { role: 'option', text: r.text }, results);
      if (k === active) li.className = 'active';
      li.addEventListener('mousedown', (e) => { e.preventDefault(); choose(k); });
    });
  }

  function choose(k) {
    const r = shown[k];
    results.textContent = ''; shown = [];
    if (r) r.go();
    return r ? r.text : null;
  }

  function goToChainage(m) {
    if (!scene) return;
    const metre = Math.max(0, Math.min(m, scene.last));
    selected = null;
    marker = metre;
    const p = pointAt(metre);
    centreOn(p.x, p.y, 3);
    showDetails();
  }

  searchInput.addEventListener('input', showResults);
  searchInput.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (!shown.length) return;
      active = (active + (e.key === 'ArrowDown' ? 1 : shown.length - 1)) % shown.length;
      [...results.children].forEach((li, k) => { li.className = k === active ? 'active' : ''; });
      e.preventDefault();
    } else if (e.key === 'Enter') {
      if (!shown.length) showResults();
      choose(active);
      e.preventDefault();
    } else if (e.key === 'Escape') {
      results.textContent = ''; shown = [];
      canvas.focus();
    }
  });
  searchInput.addEventListener('blur', () => { results.textContent = ''; shown = []; });

  // ---- Pointer, wheel and keys ---------------------------------------------------------------

  const pointers = new Map();
  let dragged = false, pinch = null;

  function local(e, target) {
    const b = target.getBoundingClientRect();
    return [e.clientX - b.left, e.clientY - b.top];
  }

  canvas.addEventListener('pointerdown', (e) => {
    canvas.setPointerCapture(e.pointerId);
    pointers.set(e.pointerId, local(e, canvas));
    dragged = false;
    if (pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      pinch = { d: Math.hypot(a[0] - b[0], a[1] - b[1]), x: (a[0] + b[0]) / 2, y: (a[1] + b[1]) / 2 };
    }
    canvas.classList.add('dragging');
  });
  canvas.addEventListener('pointermove', (e) => {
    const p = local(e, canvas);
    if (pointers.has(e.pointerId)) {
      const before = pointers.get(e.pointerId);
      pointers.set(e.pointerId, p);
      if (pointers.size === 1) {
        if (Math.abs(p[0] - before[0]) + Math.abs(p[1] - before[1]) > 0) {
          dragged = dragged || Math.hypot(p[0] - before[0], p[1] - before[1]) > 0.5;
          panBy(p[0] - before[0], p[1] - before[1]);
        }
      } else if (pointers.size === 2 && pinch) {
        const [a, b] = [...pointers.values()];
        const d = Math.hypot(a[0] - b[0], a[1] - b[1]);
        const x = (a[0] + b[0]) / 2, y = (a[1] + b[1]) / 2;
        panBy(x - pinch.x, y - pinch.y);
        if (pinch.d > 0 && d > 0) zoomAt(d / pinch.d, x, y);
        pinch = { d, x, y };
        dragged = true;
      }
      showHover(null);
      return;
    }
    const o = objectAt(p[0], p[1]);
    if (o !== hovered) { hovered = o; requestDraw(); }
    if (o) {
      showHover(o, null, e.clientX, e.clientY);
    } else {
      const r = distanceToRuns(drawnRoute, p[0], p[1]);
      showHover(null, r.d <= 6 ? chainageText(r.m) : null, e.clientX, e.clientY);
    }
  });
  const release = (e) => {
    if (!pointers.has(e.pointerId)) return;
    pointers.delete(e.pointerId);
    if (pointers.size < 2) pinch = null;
    canvas.classList.remove('dragging');
    if (e.type === 'pointerup' && !dragged && pointers.size === 0) {
      const p = local(e, canvas);
      const o = objectAt(p[0], p[1]);
      select(o, false);
      reveal(o);
    }
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointerleave', () => {
    showHover(null);
    if (hovered) { hovered = null; requestDraw(); }
  });
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const unit = e.deltaMode === 1 ? 0.05 : (e.deltaMode === 2 ? 1 : 0.0015);
    const p = local(e, canvas);
    zoomAt(Math.exp(-e.deltaY * unit), p[0], p[1]);
  }, { passive: false });

  minimap.addEventListener('pointerdown', (e) => {
    minimap.setPointerCapture(e.pointerId); minimapGo(e); e.stopPropagation();
  });
  minimap.addEventListener('pointermove', (e) => {
    if (minimap.hasPointerCapture(e.pointerId)) minimapGo(e);
  });

  stripCanvas.addEventListener('pointermove', (e) => {
    if (!scene) return;
    const [x, y] = local(e, stripCanvas);
    const m = stripMetre(x);
    stripCursor = x >= STRIP.left && m >= 0 && m <= scene.stripLength ? m : null;
    const o = stripObjectAt(x, y);
    if (o) showHover(o, null, e.clientX, e.clientY);
    else if (stripCursor !== null) showHover(null, chainageText(stripCursor), e.clientX, e.clientY);
    else showHover(null);
    requestDraw();
  });
  stripCanvas.addEventListener('pointerleave', () => { stripCursor = null; showHover(null); requestDraw(); });
  stripCanvas.addEventListener('click', (e) => {
    if (!scene) return;
    const [x, y] = local(e, stripCanvas);
    const o = stripObjectAt(x, y);
    if (o) {
      select(o, o.sort === 'station');
      reveal(o);
      return;
    }
    const m = stripMetre(x);
    if (m >= 0 && m <= scene.stripLength) {
      const p = pointAt(m);
      centreOn(p.x, p.y, null);
    }
  });
  stripCanvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    zoomAt(Math.exp(-e.deltaY * (e.deltaMode === 1 ? 0.05 : 0.0015)), width / 2, height / 2);
  }, { passive: false });

  // In the strip: a station near its mark, a slow order in the speed band, a gradient step in
  // the gradient band.
  function stripObjectAt(x, y) {
    if (!scene || x < STRIP.left) return null;
    let best = null, bestD = 6;
    for (const s of stations) {
      const d = Math.abs(stripX(s.m) - x);
      if (d < bestD) { best = s; bestD = d; }
    }
    if (best) return best;
    const m = stripMetre(x);
    if (y >= STRIP.gradientTop && y <= STRIP.gradientBottom) return gradientAt(m);
    if (y >= STRIP.speedTop && y <= STRIP.speedBottom) {
      return bySort.slowOrder.find((o) => m >= o.m && m <= Math.max(o.to, o.m + 50)) || null;
    }
    return null;
  }

  document.addEventListener('keydown', (e) => {
    if (e.target === searchInput || e.altKey || e.ctrlKey || e.metaKey) return;
    const step = Math.min(width, height) / 8;
    switch (e.key) {
      case 'ArrowLeft': panBy(step, 0); break;
      case 'ArrowRight': panBy(-step, 0); break;
      case 'ArrowUp': panBy(0, step); break;
      case 'ArrowDown': panBy(0, -step); break;
      case '+': case '=': zoomAt(1.5, width / 2, height / 2); break;
      case '-': case '_': zoomAt(1 / 1.5, width / 2, height / 2); break;
      case '0': case 'f': case 'Home': fit(); break;
      case '/': searchInput.focus(); break;
      case 'Escape': select(null); marker = null; showDetails(); break;
      default: return;
    }
    e.preventDefault();
  });
  fitButton.addEventListener('click', fit);
  if (typeof ResizeObserver === 'function') new ResizeObserver(() => requestDraw()).observe(root);
  else window.addEventListener('resize', requestDraw);

  // ---- The programming interface ------------------------------------------------------------

  const vscode = typeof acquireVsCodeApi === 'function' ? acquireVsCodeApi() : null;

  // The file matches by its whole name or by its last part, so that a leaf name finds a path.
  function sameFile(a, b) {
    if (a === b) return true;
    const leaf = (s) => String(s).split(/[\\/]/).pop();
    return leaf(a) === leaf(b);
  }

  function linkedTo(file, line) {
    return objects.find((o) => o.link && o.link.line === Number(line) && sameFile(o.link.file, file)) ||
      null;
  }

  function described(o) {
    return o ? { sort: o.sort, title: o.title, metre: o.m, to: o.to, label: o.label || null,
      x: o.onRoute ? o.x : null, y: o.onRoute ? o.y : null,
      file: o.link ? o.link.file : null, line: o.link ? o.link.line : null } : null;
  }

  const api = {
    onReveal: null,
    setScene(data) {
      const first = !scene;
      const keep = selected && selected.link ? selected.link : null;
      loadScene(data);
      selected = keep ? linkedTo(keep.file, keep.line) : null;
      hovered = null;
      if (first) { resize(); fit(); }
      showDetails();
      draw();
    },
    highlight(file, line) {
      const o = linkedTo(file, line);
      if (!o) return false;
      select(o, true);
      return true;
    },
    search(text) {
      searchInput.value = text;
      showResults();
      return choose(0);
    },
    fit() { fit(); draw(); },
    zoom(factor) { zoomAt(factor, width / 2, height / 2); draw(); },
    view() {
      return { x: view.x, y: view.y, metresPerPixel: 1 / view.ppm, width, height,
        chainages: stripRange.slice() };
    },
    setView(v) {
      if (typeof v.x === 'number') view.x = v.x;
      if (typeof v.y === 'number') view.y = v.y;
      if (typeof v.metresPerPixel === 'number') view.ppm = clampScale(1 / v.metresPerPixel);
      draw();
    },
    // Where an object linked to FILE:LINE is drawn now, in the page's coordinates.
    locate(file, line) {
      const o = linkedTo(file, line);
      if (!o) return null;
      const b = canvas.getBoundingClientRect();
      for (const h of hits) {
        if (h.o !== o) continue;
        if (!h.runs) return { x: b.left + h.x, y: b.top + h.y };
        const r = h.runs[0], k = Math.floor(r.length / 6) * 3;
        return { x: b.left + r[k], y: b.top + r[k + 1] };
      }
      return null;
    },
    selection() { return described(selected); },
    objects(sort) { return (bySort[sort] || []).map(described); },
    stats() { return JSON.parse(JSON.stringify(stats)); },
    draw,
  };
  window.scenarioPlan = api;

  window.addEventListener('message', (e) => {
    const m = e.data;
    if (!m || typeof m !== 'object') return;
    if (m.type === 'scene' && m.scene) api.setScene(m.scene);
    else if (m.type === 'highlight') api.highlight(m.file, m.line);
    else if (m.type === 'fit') api.fit();
  });

  const data = document.getElementById('plan-scene');
  showDetails();
  if (data && data.textContent.trim()) api.setScene(data.textContent);
})();
