// The page's own question before a touch that would end the game or the
// round is handed on: a layer over the page with the question and two
// buttons. The answer "yes" runs the action once; "no", or a tap beside the
// box, drops it. The buttons answer only once the box has stood for a
// moment, so the second tap of a double tap cannot answer a question the
// first one raised. The layer lies over the picture, so no touch reaches the
// game while it stands; the game runs on behind it.

(function () {
  const kSettleMs = 300;  // the buttons answer after this long
  let open = null;        // { question, action, shownAt }

  function close() {
    open = null;
    document.getElementById('ask').hidden = true;
  }

  function answer(yes, e) {
    e.stopPropagation();
    if (!open || performance.now() - open.shownAt < kSettleMs) return;
    const action = open.action;
    close();
    if (yes) action();
  }

  // Asks `question`; `yes` labels the button that runs `action`.
  Module.zorvaAsk = function (question, yes, action) {
    open = { question: question, action: action, shownAt: performance.now() };
    document.getElementById('ask-question').textContent = question;
    document.getElementById('ask-yes').textContent = yes;
    document.getElementById('ask').hidden = false;
  };
  // The question standing, or null: for the tests.
  Module.zorvaAsking = () => (open ? open.question : null);

  function wire() {
    const layer = document.getElementById('ask');
    // The focus stays where it was: the game counts a focus lost as the
    // page put aside, and a button that takes it would lose it on closing.
    layer.addEventListener('pointerdown', (e) => e.preventDefault());
    layer.addEventListener('click', (e) => { if (e.target === layer) answer(false, e); });
    document.getElementById('ask-yes').addEventListener('click', (e) => answer(true, e));
    document.getElementById('ask-no').addEventListener('click', (e) => answer(false, e));
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();
