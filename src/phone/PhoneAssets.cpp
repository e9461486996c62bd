/*
 * Supplies the three fixed files that the phone pages load: the style sheet, the script and the
 * SVG icon. Nothing is computed here, each function hands back a literal; pridatSpolecne() stores
 * them under the names that hlava() links to. The class names, ids and data- attributes in them
 * form a contract with the HTML written in PhonePages.cpp, so a rename has to be made on both
 * sides. Their sizes are also subtracted from the weight allowed for a recipe page, so every byte
 * added here can take a byte from the recipe's picture.
 */
#include "phone/PhonePages.h"

// The page's style: large text and large targets for a phone held in a floury hand.
QByteArray StylNaMobil()
{
    // The classes hotovo, bezi, dobehla, schovana and kopie do not occur in the generated HTML:
    // the script sets them for a ticked line, a running countdown, a finished one and the two
    // looks of the copying field. schovana uses opacity rather than display: none, because the
    // field must stay rendered for its text to be selected and copied. The server's content policy
    // allows styles from its own files only, so looks belong in this sheet and not in style
    // attributes in the HTML. A tall picture is cropped by object-fit instead of being squeezed
    // once it reaches 46vh.
    return QByteArrayLiteral(R"CSS(
html { -webkit-text-size-adjust: 100%; }
body { margin: 0; padding: 12px 16px 48px; font: 20px/1.45 "Noto Sans", "DejaVu Sans", sans-serif;
       color: #1d1d1b; background: #fdfbf6; }
h1 { font-size: 28px; line-height: 1.2; margin: 8px 0 12px; color: #7a2e0e; }
h2 { font-size: 23px; margin: 22px 0 8px; color: #7a2e0e; border-bottom: 2px solid #e8d8c4; }
a { color: #7a2e0e; }
.zpet { margin: 0 0 4px; font-size: 18px; }
.obrazek { display: block; width: 100%; max-height: 46vh; object-fit: cover; border-radius: 10px; }
.porce { display: flex; align-items: center; gap: 14px; margin: 6px 0 10px; }
.porce button { width: 56px; height: 56px; font-size: 30px; border-radius: 28px; border: 2px solid #7a2e0e;
                background: #fff; color: #7a2e0e; }
.porce span { font-size: 22px; min-width: 6em; text-align: center; }
ul.odskrtavani { list-style: none; padding: 0; margin: 0; }
ul.odskrtavani li { border-bottom: 1px solid #eee3d3; }
ul.odskrtavani label { display: flex; align-items: flex-start; gap: 14px; padding: 10px 2px; }
ul.odskrtavani input { width: 28px; height: 28px; flex: none; margin: 2px 0 0; accent-color: #7a2e0e; }
ul.odskrtavani li.nadpis { font-weight: bold; padding: 14px 2px 4px; border-bottom: none; }
li.hotovo span { text-decoration: line-through; color: #8c8778; }
ol.kroky { padding-left: 1.4em; }
ol.kroky li { margin: 0 0 16px; }
.rada { font-size: 16px; color: #6b6558; margin: 0 0 6px; }
button.minutka { font: inherit; font-weight: bold; color: #7a2e0e; background: #fff3e0; border: 2px solid #d9a066;
                 border-radius: 10px; padding: 0 8px; margin: 0 2px; min-height: 40px; }
button.minutka.bezi { background: #7a2e0e; color: #fff; }
button.minutka.dobehla { background: #c62828; color: #fff; border-color: #c62828; }
#kopirovat { font: inherit; padding: 10px 16px; border-radius: 10px; border: 2px solid #7a2e0e; background: #fff;
             color: #7a2e0e; }
#hlaseni { color: #2e7d32; }
ul.chody { list-style: none; padding: 0; }
ul.chody li { padding: 12px 0; border-bottom: 1px solid #eee3d3; }
ul.chody .chod { display: block; font-size: 16px; color: #6b6558; }
ul.chody a { font-size: 23px; }
.schovana { position: fixed; top: 0; left: 0; opacity: 0; }
.kopie { display: block; width: 100%; box-sizing: border-box; font: inherit; margin: 12px 0; }
)CSS");
}

// The page's script: ticks kept in the browser's own storage, servings from the amounts the
// program wrote into the page, countdowns with sound and vibration, copying the list as text.
QByteArray SkriptNaMobil()
{
    // Saved state is keyed by the path, which holds the server's token, so a new token starts with
    // no ticks; within a page, ticks follow line numbers such as s3. Column n - 1 of the table
    // holds the text for n servings. A countdown compares the clock with a fixed end time four
    // times a second, so late timer calls add no error; cas(3725) gives 1:02:05. The audio context
    // is made inside the click because browsers let sound start only after a user's gesture. Gains
    // start at 0.0001 since an exponential ramp cannot start from zero.
    return QByteArrayLiteral(R"JS('use strict';
(function () {
  var telo = document.body;
  var klic = 'morvelina:' + location.pathname;
  function nacist() {
    try { return JSON.parse(localStorage.getItem(klic) || '{}') || {}; } catch (e) { return {}; }
  }
  var stav = nacist();
  function ulozit() {
    try { localStorage.setItem(klic, JSON.stringify(stav)); } catch (e) { /* private mode */ }
  }

  document.querySelectorAll('input[type=checkbox][data-klic]').forEach(function (box) {
    var k = box.getAttribute('data-klic');
    var radek = box.closest('li');
    box.checked = !!stav[k];
    radek.classList.toggle('hotovo', box.checked);
    box.addEventListener('change', function () {
      stav[k] = box.checked;
      radek.classList.toggle('hotovo', box.checked);
      ulozit();
    });
  });

  var data = document.getElementById('mnozstvi');
  if (data) {
    var radky = JSON.parse(data.textContent);
    var pocet = document.getElementById('pocet');
    var nejvic = radky.length ? radky[0].length : 99;
    var n = parseInt(stav.porce || pocet.textContent, 10) || 1;
    var ukazat = function () {
      pocet.textContent = String(n);
      var slovo = document.getElementById('slovo');
      slovo.textContent = slovo.getAttribute(n < 5 ? 'data-malo' : 'data-hodne');
      document.querySelectorAll('[data-radek]').forEach(function (s) {
        var r = radky[parseInt(s.getAttribute('data-radek'), 10)];
        if (r) s.textContent = r[n - 1];
      });
    };
    var zmenit = function (o) {
      var nove = Math.min(nejvic, Math.max(1, n + o));
      if (nove === n) return;
      n = nove;
      stav.porce = n;
      ulozit();
      ukazat();
    };
    document.getElementById('ubrat').addEventListener('click', function () { zmenit(-1); });
    document.getElementById('pridat').addEventListener('click', function () { zmenit(1); });
    ukazat();
  }

  var zvuk = null;
  function pripravitZvuk() {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!zvuk && AC) { try { zvuk = new AC(); } catch (e) { zvuk = null; } }
    if (zvuk && zvuk.state === 'suspended') zvuk.resume();
  }
  function zazvonit() {
    if (navigator.vibrate) navigator.vibrate([600, 250, 600, 250, 600]);
    if (!zvuk) return;
    for (var i = 0; i < 3; i++) {
      var o = zvuk.createOscillator(), g = zvuk.createGain(), t = zvuk.currentTime + i * 0.7;
      o.frequency.value = 880;
      g.gain.setValueAtTime(0.0001, t);
      g.gain.exponentialRampToValueAtTime(0.5, t + 0.03);
      g.gain.exponentialRampToValueAtTime(0.0001, t + 0.5);
      o.connect(g); g.connect(zvuk.destination);
      o.start(t); o.stop(t + 0.55);
    }
  }
  function dvoumistne(x) { return (x < 10 ? '0' : '') + x; }
  function cas(s) {
    var h = Math.floor(s / 3600), m = Math.floor((s % 3600) / 60), x = s % 60;
    return (h ? h + ':' + dvoumistne(m) : String(m)) + ':' + dvoumistne(x);
  }
  document.querySelectorAll('button.minutka').forEach(function (b) {
    var puvodni = b.textContent, konec = 0, id = 0;
    b.addEventListener('click', function () {
      pripravitZvuk();
      b.classList.remove('dobehla');
      if (id) {
        clearInterval(id); id = 0;
        b.classList.remove('bezi');
        b.textContent = puvodni;
        return;
      }
      konec = Date.now() + parseInt(b.getAttribute('data-s'), 10) * 1000;
      b.classList.add('bezi');
      var krok = function () {
        var zbyva = Math.max(0, Math.ceil((konec - Date.now()) / 1000));
        b.textContent = cas(zbyva);
        if (zbyva > 0) return;
        clearInterval(id); id = 0;
        b.classList.remove('bezi');
        b.classList.add('dobehla');
        b.textContent = puvodni + ' – ' + telo.getAttribute('data-dobehla');
        zazvonit();
      };
      krok();
      id = setInterval(krok, 250);
    });
  });

  var kopirovat = document.getElementById('kopirovat');
  if (kopirovat) {
    kopirovat.addEventListener('click', function () {
      var radky = [];
      document.querySelectorAll('body > h2, ul.odskrtavani li').forEach(function (e) {
        radky.push(e.textContent.trim());
      });
      var text = radky.join('\n') + '\n';
      var hotovo = function () { document.getElementById('hlaseni').textContent = telo.getAttribute('data-zkopirovano'); };
      var nahradni = function () {
        var pole = document.createElement('textarea');
        pole.value = text;
        pole.setAttribute('readonly', '');
        pole.className = 'schovana';
        telo.appendChild(pole);
        pole.select();
        var zkopirovano = false;
        try { zkopirovano = document.execCommand('copy'); } catch (e) { zkopirovano = false; }
        if (zkopirovano) {
          telo.removeChild(pole);
          hotovo();
        } else {
          // The browser would not copy: the text stays shown and selected for the user to copy.
          pole.className = 'kopie';
          pole.rows = radky.length + 1;
          pole.focus();
          pole.select();
        }
      };
      // Pages on the home network are no secure context: the clipboard API is often missing there.
      if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(text).then(hotovo, nahradni);
      else nahradni();
    });
  }
})();
)JS");
}

// A cooking pot, the tab's and the home screen's picture.
QByteArray IkonaNaMobil()
{
    // The shapes are painted in order, so the background square must come first. All are centred
    // on x = 32: the body spans 12 to 52, the rim 8 to 56 and the knob 27 to 37. The rim covers y
    // 24 to 29 and the body begins at 28, and this overlap of one unit keeps a seam from showing
    // between them. The xmlns attribute is required because the icon is served as a document of
    // its own, not set inside HTML. The two colours repeat those of the style sheet and have to be
    // changed together with it.
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">"
                             "<rect width=\"64\" height=\"64\" rx=\"14\" fill=\"#7a2e0e\"/>"
                             "<path d=\"M12 28h40v14a10 10 0 0 1-10 10H22a10 10 0 0 1-10-10z\" fill=\"#fdfbf6\"/>"
                             "<rect x=\"8\" y=\"24\" width=\"48\" height=\"5\" rx=\"2.5\" fill=\"#fdfbf6\"/>"
                             "<rect x=\"27\" y=\"17\" width=\"10\" height=\"5\" rx=\"2.5\" fill=\"#fdfbf6\"/></svg>");
}
