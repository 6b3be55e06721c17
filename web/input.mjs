// The canvas's input: mouse, keys, and a touch screen's taps, long presses and typing, each turned
// into what the machine's mouse and keyboard take (Module.ktpInput's events).

// A finger held this long without moving is the right button; moved this far, it is a drag. A tap is
// a click of ClickMs, as long as a mouse's: the programs read a shorter one differently (the help
// pager takes a click of a moment for two).
const LongPressMs = 500;
const ClickMs = 100;
const DragSlackPx = 10;
const Left = 0,
  Right = 2;

// target: {send(event) -> taken, gesture(), later(f, ms) -> cancel} for the running program, or sends
// that go nowhere; later is the program's timer, on the program's clock.
export function attachInput(canvas, target) {
  const screenPixel = e => {
    const rect = canvas.getBoundingClientRect();
    return {
      x: Math.floor(((e.clientX - rect.left) * canvas.width) / rect.width),
      y: Math.floor(((e.clientY - rect.top) * canvas.height) / rect.height),
    };
  };
  const moveTo = e => {
    const p = screenPixel(e);
    target.send({kind: 'move', x: p.x, y: p.y});
  };
  const button = (b, down) => target.send({kind: 'button', button: b, down});

  // A touch is undecided until it lifts (a left click there), moves (a left drag from where it began)
  // or stays put for LongPressMs (the right button, held until it lifts).
  let touch = null; // {id, x, y, state: 'undecided' | 'left' | 'right', cancel}
  const decide = state => {
    touch.cancel();
    touch.state = state;
    button(state === 'right' ? Right : Left, true);
  };

  canvas.addEventListener('pointerdown', e => {
    target.gesture();
    canvas.focus();
    // A drag that leaves the canvas still ends here.
    canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    if (e.pointerType !== 'touch') {
      button(e.button, true);
      return;
    }
    showTouchKeys();
    if (touch) return; // a second finger changes nothing
    moveTo(e);
    touch = {id: e.pointerId, x: e.clientX, y: e.clientY, state: 'undecided', cancel: () => {}};
    touch.cancel = target.later(() => {
      if (touch && touch.state === 'undecided') decide('right');
    }, LongPressMs);
  });
  canvas.addEventListener('pointermove', e => {
    if (touch && e.pointerId === touch.id && touch.state === 'undecided') {
      if (Math.hypot(e.clientX - touch.x, e.clientY - touch.y) < DragSlackPx) return;
      decide('left');
    }
    moveTo(e);
  });
  canvas.addEventListener('pointerup', e => {
    e.preventDefault();
    if (e.pointerType !== 'touch') {
      button(e.button, false);
      return;
    }
    if (!touch || e.pointerId !== touch.id) return;
    if (touch.state === 'undecided') {
      decide('left');
      target.later(() => button(Left, false), ClickMs);
    } else {
      button(touch.state === 'right' ? Right : Left, false);
    }
    touch = null;
  });
  canvas.addEventListener('pointercancel', e => {
    if (touch && e.pointerId === touch.id) {
      touch.cancel();
      touch = null;
    }
    target.send({kind: 'release-all'});
  });
  // No menu, callout or selection of the browser's over the picture.
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  canvas.addEventListener('touchstart', e => e.preventDefault(), {passive: false});
  window.addEventListener('blur', () => target.send({kind: 'release-all'}));

  canvas.addEventListener('keydown', e => {
    target.gesture();
    // Alt and the system key are the browser's.
    if (e.altKey || e.metaKey || e.isComposing) return;
    if (target.send({kind: 'key', key: e.key, ctrl: e.ctrlKey})) e.preventDefault();
  });

  // ---- the touch bar: the right button, and a keyboard ----
  // The right button is held for as long as the control is; the pointer stays where it was.
  const touchKeys = document.getElementById('touch-keys');
  function showTouchKeys() {
    touchKeys.hidden = false;
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchKeys();
  const right = document.getElementById('right-button');
  right.addEventListener('pointerdown', e => {
    target.gesture();
    right.setPointerCapture(e.pointerId);
    right.classList.add('held');
    button(Right, true);
    e.preventDefault();
  });
  // However short the touch, the program sees a click as long as a mouse's.
  const letGo = () => {
    if (!right.classList.contains('held')) return;
    right.classList.remove('held');
    target.later(() => button(Right, false), ClickMs);
  };
  right.addEventListener('pointerup', letGo);
  right.addEventListener('pointercancel', letGo);
  right.addEventListener('contextmenu', e => e.preventDefault());

  // A canvas brings up no on-screen keyboard: the Keyboard button focuses a box whose typing goes to
  // the program, a character at a time, with its Enter and its Backspace.
  const typing = document.getElementById('typing');
  document.getElementById('keyboard').addEventListener('click', () => typing.focus());
  const typeText = text => {
    for (const character of text) target.send({kind: 'key', key: character, ctrl: false});
  };
  typing.addEventListener('input', e => {
    // A word being composed is sent once it is complete.
    if (e.isComposing) return;
    typeText(typing.value);
    typing.value = '';
  });
  typing.addEventListener('compositionend', () => {
    typeText(typing.value);
    typing.value = '';
  });
  typing.addEventListener('beforeinput', e => {
    if (e.inputType === 'deleteContentBackward' && typing.value === '')
      target.send({kind: 'key', key: 'Backspace'});
    if (e.inputType === 'insertLineBreak') {
      target.send({kind: 'key', key: 'Enter'});
      e.preventDefault();
    }
  });
  typing.addEventListener('keydown', e => {
    if (e.isComposing) return;
    if (e.key === 'Enter' || e.key === 'Backspace' || e.key === 'Escape') {
      target.send({kind: 'key', key: e.key, ctrl: false});
      e.preventDefault();
    }
  });
}
