// A question in the page's own dialog; resolves true when the user agrees.
export function confirmAction(text: string, yes: string, no: string): Promise<boolean> {
  const dialog = document.getElementById('confirm') as HTMLDialogElement;
  document.getElementById('confirm-text')!.textContent = text;
  const yesButton = document.getElementById('confirm-yes') as HTMLButtonElement;
  const noButton = document.getElementById('confirm-no') as HTMLButtonElement;
  yesButton.textContent = yes;
  noButton.textContent = no;
  return new Promise(resolve => {
    const done = (answer: boolean) => {
      yesButton.onclick = noButton.onclick = dialog.oncancel = null;
      dialog.close();
      resolve(answer);
    };
    yesButton.onclick = () => done(true);
    noButton.onclick = () => done(false);
    dialog.oncancel = () => done(false);
    dialog.showModal();
    noButton.focus();
  });
}
